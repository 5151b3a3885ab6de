/*
 * Checks the command palette from its catalogue down to the commands it runs. The catalogue is
 * filtered by a query, a chosen row gives a command number, and that number is dispatched on the
 * workspace state. Tests that care about rows go through the filter, while those about one command
 * call dispatch_palette_command with its number. The last two cover the refresh broadcast, which
 * goes to other listeners when this instance has a socket and into a file when it has none.
 */
#include "commands/palette_commands.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "app/dds_listener.h"
#include "command_fixture.h"
#include "data/data_paths.h"
#include "data/translation.h"
#include "platform/instance_bus.h"
#include "support/bus_ports.h"

namespace tovimar {
namespace {

using testing::CommandFixture;

// The labels are copied into strings, so the result outlives the catalogue built for this call.
std::vector<std::string> labels(std::string_view query) {
    std::vector<std::string> out;
    for (const PaletteEntry& entry : filter_palette_entries(palette_catalogue(), query)) {
        out.emplace_back(entry.label);
    }
    return out;
}

// With 64 rows, numbers below 64 and no repeats, each number from 0 to 63 is used exactly once.
// The range check has to come first, since the number indexes seen.
TEST(PaletteCatalogue, SixtyFourRowsEachCommandOnce) {
    const std::vector<PaletteEntry> rows = palette_catalogue();
    ASSERT_EQ(rows.size(), 64u);
    std::vector<bool> seen(64, false);
    for (const PaletteEntry& row : rows) {
        ASSERT_LT(row.command, 64);
        EXPECT_FALSE(seen[row.command]) << row.label;
        seen[row.command] = true;
    }
    EXPECT_EQ(labels("").size(), 64u);
}

TEST(PaletteCatalogue, FilterTriesLabelThenKeywordsThenShortcut) {
    // The query is trimmed and letter case is ignored, as " COPY " shows. "mkdir" is in no label
    // and is found through the keywords, "ctrl+shift" through the shortcut. The comparison covers
    // the order of the rows as well.
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {" COPY ",
         {"Copy", "Copy full path", "Copy parent directory", "Copy file name", "Copy file URL",
          "Cancel copy/cut staging", "Copy file name (no extension)", "Copy directory URL"}},
        {"url", {"Copy file URL", "Copy directory URL"}},
        {"ctrl+shift",
         {"Empty Recycle Bin", "Extract zip", "Copy full path", "Quick look", "Quick jump"}},
        {"mkdir", {"New folder"}},
        {"zzz", {}},
    };
    for (const auto& [query, expected] : cases) EXPECT_EQ(labels(query), expected) << query;
}

TEST(PaletteCatalogue, EveryRowReadsInEveryLanguageAndIsFoundByItsShownWords) {
    // German and French share a loan word or two with English ("Remote / SFTP").
    const std::pair<std::string_view, size_t> languages[] = {{"zh-CN", 0}, {"zh-TW", 0}, {"de", 1},
                                                             {"fr", 1},    {"ja", 0},    {"ko", 0}};
    // The second number is how many labels may read the same as in English.
    for (const auto& [code, alike] : languages) {
        set_language_column(language_index(code));
        std::vector<std::string_view> untranslated;
        for (const PaletteEntry& row : palette_catalogue()) {
            if (tr(row.label) == row.label) untranslated.push_back(row.label);
        }
        // The front element is read only when the check fails, and then the list holds at least
        // one entry.
        EXPECT_LE(untranslated.size(), alike) << code << ": " << untranslated.front();
    }
    // A query in German finds the row by its translated words, while the entry's own label stays
    // the English text.
    set_language_column(language_index("de"));
    EXPECT_EQ(labels("papierkorb öffnen"), std::vector<std::string>{"Open Recycle Bin"});
    // The language is set for the whole process, so it goes back to English for the tests that
    // compare English labels.
    set_language_column(language_index("en"));
}

// Enter with no matching rows does nothing and keeps the palette open.
TEST(PaletteCommands, EnterRunsTheClampedRowAndNothingWithoutRows) {
    CommandFixture f;
    f.state.palette_open = true;
    f.state.palette_query = "zzz";
    f.act(Action::OpenSelected);
    EXPECT_TRUE(f.state.palette_open);
    EXPECT_EQ(f.status(), "");

    // Past the last of the filtered rows, Enter takes the last.
    f.state.palette_query = "tab n";
    const std::vector<std::string> rows = labels("tab n");
    ASSERT_EQ(rows, (std::vector<std::string>{"New tab", "Next tab"}));
    // A second tab makes the outcome visible: "Next tab" leaves the count at 2, "New tab" would
    // make it 3.
    f.shell().new_workspace_tab();
    // Two rows match, so 7 becomes 1, the row of "Next tab".
    f.state.palette_selected = 7;
    f.act(Action::OpenSelected);
    EXPECT_FALSE(f.state.palette_open);
    EXPECT_EQ(f.shell().tabs.size(), 2u);  // "Next tab" ran, not "New tab"

    f.state.palette_open = true;
    // Unlike Enter, a given row past the end is ignored and not clamped: the query shows rows 0
    // and 1 only. Row 0 then runs "New tab", which brings the count to 3.
    run_palette_row(f.state, 5);  // a row the query no longer shows
    EXPECT_TRUE(f.state.palette_open);
    run_palette_row(f.state, 0);
    EXPECT_EQ(f.shell().tabs.size(), 3u);
}

TEST(PaletteCommands, RowInfoCycleAndCaseSensitiveFlip) {
    // The cycle runs size, btime, mtime, permissions, owner, all, none and back to size. Empty
    // text counts as none, spaces and letter case are ignored, and an unknown value goes to none.
    const std::vector<std::pair<std::string, std::string>> cycle = {
        {"", "size"},        {" None ", "size"},    {"size", "btime"}, {"btime", "mtime"},
        {"mtime", "permissions"}, {"permissions", "owner"}, {"owner", "all"},
        {"all", "none"},     {"weird", "none"},
    };
    for (const auto& [from, to] : cycle) EXPECT_EQ(next_linemode(from), to) << from;

    CommandFixture f;
    f.state.yazi_config.linemode = "mtime";
    dispatch_palette_command(f.state, 56);
    EXPECT_EQ(f.state.yazi_config.linemode, "permissions");
    EXPECT_EQ(f.status(), "line info: permissions");
    // Loads the configuration afresh, which shows that the new value was saved.
    EXPECT_EQ(load_yazi_config().linemode, "permissions");

    // "True" with a capital does not count as on, so the first flip gives "true" and the second
    // one "false".
    f.state.yazi_config.sort_sensitive = "True";
    dispatch_palette_command(f.state, 58);
    EXPECT_EQ(f.state.yazi_config.sort_sensitive, "true");
    EXPECT_EQ(f.status(), "case-sensitive sort: on");
    dispatch_palette_command(f.state, 58);
    EXPECT_EQ(f.state.yazi_config.sort_sensitive, "false");
}

TEST(PaletteCommands, CancelSearchClosesOneSearchPaneOfTwo) {
    CommandFixture f;
    dispatch_palette_command(f.state, 53);
    EXPECT_EQ(f.status(), "no search pane open");
    for (int i = 0; i < 2; ++i) {
        const PaneEdit added = f.shell().split_active_pane(PaneSplitCode::new_right);
        ASSERT_TRUE(added.new_pane_id);
        // The location is set by hand, which is enough to make it count as a search pane. No
        // search has to run.
        f.shell().pane_entity_by_id(*added.new_pane_id)->location.current_location =
            "search://x?root=" + f.dir.path();
    }
    // Counted after both splits, so closing exactly one pane must give one less, with one of the
    // two searches left.
    const size_t panes = f.shell().panes.size();
    dispatch_palette_command(f.state, 53);
    EXPECT_EQ(f.status(), "search pane closed");
    size_t searches = 0;
    for (const PanePtr& pane : f.shell().pane_entities_in_tree_order()) {
        searches += pane->location.current_location.starts_with("search://");
    }
    EXPECT_EQ(f.shell().panes.size(), panes - 1);
    EXPECT_EQ(searches, 1u);
}

// With no tasks the command answers in the status line and leaves the activity overlay closed.
TEST(PaletteCommands, TaskPanelWithoutTasksOpensNothing) {
    CommandFixture f;
    dispatch_palette_command(f.state, 61);
    EXPECT_EQ(f.status(), "no background tasks");
    EXPECT_FALSE(f.state.activity_open);
}

// No listener has been put into the state, so the broadcast falls back to a file. Its name carries
// the process number and its content is the pane's location.
TEST(PaletteCommands, BroadcastWithoutASocketWritesTheDropFile) {
    CommandFixture f;
    dispatch_palette_command(f.state, 62);
    const std::string folder = dds_drop_dir();
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) files.push_back(entry);
    // Must hold before the first file is read by index.
    ASSERT_EQ(files.size(), 1u);
    const std::string name = files[0].filename().string();
    EXPECT_TRUE(name.starts_with("refresh-" + std::to_string(::getpid()) + "-")) << name;
    EXPECT_TRUE(name.ends_with(".ping"));
    EXPECT_EQ(f.status(), "DDS UDP unavailable; wrote " + files[0].string());
    EXPECT_EQ(testing::read_text(files[0].string()), f.pane().location.current_location);
}

TEST(PaletteBusPorts, BroadcastReachesTheOtherPortsButNeverItsOwn) {
    // Declared first, so it is released last, after the sockets below have been closed.
    testing::BusPortsLock ports;
    CommandFixture f;
    Result<std::unique_ptr<DdsListener>> own = start_dds_listener();
    ASSERT_TRUE(own.ok()) << own.error().message;
    // Handing the listener to the state is what makes the command send over the socket instead of
    // writing a file.
    f.state.dds_listener = std::move(own).value();
    const uint16_t own_port = f.state.dds_listener->port();
    std::vector<BusListenerSocket> others;
    // Starts at 1 because the instance's own listener already holds one of the ports. The loop
    // binds the rest, so each port has a reader.
    for (uint16_t i = 1; i < bus_port_count; ++i) {
        Result<BusListenerSocket> other = bind_bus_listener();
        ASSERT_TRUE(other.ok()) << other.error().message;
        others.push_back(std::move(other).value());
    }
    dispatch_palette_command(f.state, 62);
    EXPECT_EQ(f.status(), "DDS: refresh broadcast (port " + std::to_string(own_port) + ")");
    const std::string expected =
        R"({"kind":"refresh","path":")" + f.pane().location.current_location + "\"}";
    for (const BusListenerSocket& other : others) {
        EXPECT_EQ(receive_bus_datagram(other.socket.get(), std::chrono::seconds(10)), expected)
            << other.port;
    }
    // Gives a datagram sent to the own port time to arrive. Without the wait, an empty inbox would
    // prove nothing.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    EXPECT_TRUE(f.state.dds_listener->inbox().drain().empty());
}

}  // namespace
}  // namespace tovimar
