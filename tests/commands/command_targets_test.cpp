/*
 * Runs file, rename, link and selection commands against a pane whose filter hides some rows, and
 * checks that hidden rows are left alone even when they are selected or under the cursor. A table
 * pairs each command with a function that reports what it touched, so one loop can compare them
 * all with the same expected names. A second test covers where the cursor and selection go when
 * typing a filter hides the current row.
 */
#include "pane/command_targets.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <set>

#include "commands/command_fixture.h"
#include "commands/file_commands.h"
#include "commands/navigation_commands.h"
#include "commands/yazi_command_dispatch.h"
#include "pane/pane_select_ops.h"
#include "pane/pane_typing_modes.h"
#include "platform/paths.h"

namespace tovimar {
namespace {

namespace fs = std::filesystem;
using testing::CommandFixture;
using Names = std::set<std::string>;

// A folder where the filter "rep" shows "report.txt" and "reports" and hides "notes.txt" and
// "old".
struct FilteredFolder : CommandFixture {
    // The files must exist before refresh_pane, because the fixture's listing runs inline and
    // reads the disk at that moment. The filter is set afterwards and takes effect through
    // rebuild_pane_rows. Asking first is switched off so that Delete acts at once instead of
    // stopping at a question.
    FilteredFolder() {
        dir.write("report.txt", "r");
        dir.write("notes.txt", "n");
        fs::create_directory(dir / "reports");
        fs::create_directory(dir / "old");
        state.current_settings.delete_ask_first = false;
        refresh_pane(pane());
        pane().select.filter_text = "rep";
        rebuild_pane_rows(pane());
    }
    // The folder flag is read from disk, so the name has to exist when this is called.
    PaneItemRef item(const std::string& name) const {
        return {dir / name, fs::is_directory(dir / name)};
    }
    Names on_disk() const {
        Names names;
        for (const auto& entry : fs::directory_iterator(dir.path())) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }
};

Names names_of(const std::vector<PaneItemRef>& items) {
    Names names;
    for (const PaneItemRef& item : items) names.insert(PathRules::last_component(item.path));
    return names;
}

Names names_of(const std::vector<std::string>& paths) {
    Names names;
    for (const std::string& path : paths) names.insert(PathRules::last_component(path));
    return names;
}

// What the command touched: names gone from the folder, link targets added to it, or what it
// reports as its target.
struct Command {
    // run performs the command; acted is called afterwards with the names that were on disk before
    // it and returns the affected ones, so deletions, renames, links and selections compare as the
    // same kind of set.
    const char* name;
    std::function<void(FilteredFolder&)> run;
    std::function<Names(FilteredFolder&, const Names& before)> acted;
};

// Queued operations finish on a worker, so pump comes before the disk is read. symlink_status
// looks at the entry itself, so a dangling link still counts as present. A renamed file counts as
// gone under its old name, which lets bulk rename share this function with Delete.
Names gone(FilteredFolder& f, const Names& before) {
    f.pump();
    Names gone;
    for (const std::string& name : before) {
        if (!fs::exists(fs::symlink_status(f.dir / name))) gone.insert(name);
    }
    return gone;
}

const std::vector<Command>& commands() {
    static const std::vector<Command> table{
        {"Delete", [](FilteredFolder& f) { confirm_recycle_selection(f.state, note_now()); }, gone},
        {"Shift+Delete", [](FilteredFolder& f) { confirm_permanent_delete(f.state, note_now()); },
         [](FilteredFolder& f, const Names&) { return names_of(f.state.confirm_targets); }},
        {"Enter", [](FilteredFolder& f) { activate_selection_or_choose(f.state); },
         [](FilteredFolder& f, const Names&) {
             // The fixture opens the pane at the temp path with a slash added, so the raw strings
             // can differ for the same folder. Both go through key before they are compared, and
             // an unchanged location means that Enter opened nothing.
             const std::string now = PathRules::key(f.pane().location.current_location);
             return now == PathRules::key(f.dir.path()) ? Names{}
                                                        : Names{PathRules::last_component(now)};
         }},
        {"F2", [](FilteredFolder& f) { start_inline_rename(f.state, note_now()); },
         [](FilteredFolder& f, const Names&) {
             const auto& target = f.pane().rename.target;
             return target ? Names{PathRules::last_component(*target)} : Names{};
         }},
        {"symlink", [](FilteredFolder& f) { create_links(f.state, true, false, note_now()); },
         [](FilteredFolder& f, const Names& before) {
             // Names absent before the command are the new links. Reading each link's target
             // reports the source item rather than the copy's name, so a link to "reports" yields
             // "reports".
             Names linked;
             for (const std::string& name : f.on_disk()) {
                 if (!before.count(name)) {
                     linked.insert(fs::read_symlink(f.dir / name).filename().string());
                 }
             }
             return linked;
         }},
        {"bulk rename",
         [](FilteredFolder& f) {
             f.state.bulk_rename_open = true;
             f.state.bulk_rename_template = "x-{name}";
             apply_bulk_rename(f.state, note_now());
         },
         gone},
        {"Space (toggle)",
         [](FilteredFolder& f) {
             // The prepared selection is cleared first, so whatever is selected afterwards was put
             // there by the toggle from the cursor row.
             f.pane().select.selection.clear();
             dispatch_yazi_command(f.state, YaziCommand::toggle);
         },
         [](FilteredFolder& f, const Names&) { return names_of(f.pane().select.selection); }},
        {"Ctrl+A", [](FilteredFolder& f) { select_all_entries(f.pane()); },
         [](FilteredFolder& f, const Names&) { return names_of(f.pane().select.selection); }},
    };
    return table;
}

TEST(CommandTargets, EveryCommandLeavesRowsTheFilterHides) {
    struct Setup {
        const char* name;
        const char* cursor;
        std::vector<const char*> selection;
        Names acted;  // by every command but Ctrl+A, which takes every shown row
    };
    // In the first setup both the cursor and the selected row are hidden, so nothing may be acted
    // on. In the second, three rows are selected but "notes.txt" and "old" are hidden, which
    // leaves "reports".
    const Setup setups[] = {
        {"hidden cursor and hidden selected row", "old", {"notes.txt"}, {}},
        {"shown cursor, one hidden selected row",
         "reports",
         {"notes.txt", "old", "reports"},
         {"reports"}},
    };
    for (const Setup& setup : setups) {
        for (const Command& command : commands()) {
            SCOPED_TRACE(std::string(setup.name) + ": " + command.name);
            // Commands change the disk and the pane, so every pairing of setup and command starts
            // from a new folder.
            FilteredFolder f;
            f.pane().select.cursor = f.item(setup.cursor);
            for (const char* name : setup.selection) {
                f.pane().select.selection.push_back(f.item(name));
            }
            const Names before = f.on_disk();
            command.run(f);
            // string_view makes this a comparison of text; comparing the two char pointers would
            // depend on where the literals are stored.
            const Names expected = std::string_view(command.name) == "Ctrl+A"
                                       ? Names{"report.txt", "reports"}
                                       : setup.acted;
            EXPECT_EQ(command.acted(f, before), expected);
            // Checked after every command, including those whose acted function looks at the
            // selection or the question instead of the disk.
            EXPECT_TRUE(f.on_disk().count("notes.txt") && f.on_disk().count("old"));
        }
    }
}

// Positions are taken in display order. With "e" typed, the cursor on c.txt (fourth) moves down to
// e.txt (fifth); with "a" typed, the cursor on e.txt has nothing shown below it and moves up to
// a.txt (third).
TEST(CommandTargets, AFilterHidingTheCursorMovesItToTheNearestShownRow) {
    struct Case {
        const char* filter;
        const char* cursor;
        std::optional<const char*> after;
    };
    // Display order: folders first, then files, by name: b, d, a.txt, c.txt, e.txt.
    const Case cases[] = {
        {"e", "c.txt", "e.txt"},  // the next shown row below
        {"a", "e.txt", "a.txt"},  // none below: the nearest above
        {"zz", "a.txt", std::nullopt},
        {"c", "c.txt", "c.txt"},  // still shown: stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        CommandFixture f;
        for (const char* name : {"a.txt", "c.txt", "e.txt"}) f.dir.write(name, name);
        for (const char* name : {"b", "d"}) fs::create_directory(f.dir / name);
        refresh_pane(f.pane());
        rebuild_pane_rows(f.pane());
        select_single_entry(f.pane(), {f.dir / c.cursor, false});
        open_filter_bar(f.pane());
        // The filter is typed one character at a time, as keys would deliver it, so the cursor
        // rule runs at each step. For "zz" the first z already hides every row, and the second
        // arrives with no cursor left.
        for (const char ch : std::string(c.filter)) type_into_filter(f.pane(), std::string(1, ch));
        const auto& cursor = f.pane().select.cursor;
        if (!c.after) {
            EXPECT_FALSE(cursor.has_value());
            EXPECT_TRUE(f.pane().select.selection.empty());
            continue;
        }
        ASSERT_TRUE(cursor.has_value());
        EXPECT_EQ(PathRules::last_component(cursor->path), *c.after);
        // The selection must be exactly the row the cursor landed on; the old, now hidden row may
        // not stay selected.
        EXPECT_EQ(f.pane().select.selection, std::vector{*cursor});
    }
}

}  // namespace
}  // namespace tovimar
