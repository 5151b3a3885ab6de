#include "pane/pane_navigation.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "data/app_log.h"
#include "data/frecency.h"
#include "navigation_harness.h"
#include "ops/archive_listing.h"
#include "pane/pane_cursor.h"
#include "pane/pane_history.h"
#include "support/scratch_volume.h"
#include "support/temp_dir.h"

namespace tovimar {
namespace {

using testing::NavigationHarness;
using testing::read_text;
using testing::TempDir;

// The app log of these tests, opened again when a test before them closed it or opened another.
const std::string& app_log_dir() {
    static const auto* dir = new TempDir();
    const std::optional<std::string> open = app_log_path();
    if (!open || !open->starts_with(dir->path() + "/")) {
        reset_app_log_for_tests();
        open_app_log(dir->path() + "/logs", 0);
    }
    return dir->path();
}

std::string app_log_text() { return read_text(app_log_path().value_or("")); }

// Every file below `dir`, read whole and joined.
std::string all_file_text(const std::string& dir) {
    std::string text;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
        if (entry.is_regular_file()) text += read_text(entry.path().string());
    }
    return text;
}

struct Tree {
    TempDir dir;
    Tree() {
        for (const char* sub : {"docs", "x", "X", "docs/deep"}) ::mkdir((dir / sub).c_str(), 0755);
        dir.write("docs/a.txt", "a");
        dir.write("arch.zip", "zip");
        dir.write("x.ZIP", "zip");
    }
    // "{t}" stands for the tree's folder.
    std::string operator()(std::string text) const {
        for (size_t at; (at = text.find("{t}")) != std::string::npos;) {
            text.replace(at, 3, dir.path());
        }
        return text;
    }
};

TEST(PaneNavigationLocal, TableOfLocalTargets) {
    const Tree t;
    struct Case {
        const char* name;
        const char* start;
        const char* target;
        const char* location;
        const char* cursor;  // "" for none
        std::vector<std::string> back;
    };
    const Case cases[] = {
        {"a folder", "{t}/", "{t}/docs", "{t}/docs/", "", {"{t}/"}},
        {"a folder with its /", "{t}/", "{t}/docs/", "{t}/docs/", "", {"{t}/"}},
        {"a file", "{t}/", "{t}/docs/a.txt", "{t}/docs/", "{t}/docs/a.txt", {"{t}/"}},
        {"a file in the shown folder",
         "{t}/docs/",
         "{t}/docs/a.txt",
         "{t}/docs/",
         "{t}/docs/a.txt",
         {}},
        {"the shown folder without its /", "{t}/docs/", "{t}/docs", "{t}/docs/", "", {}},
        {"the shown folder with two /", "{t}/docs/", "{t}/docs//", "{t}/docs/", "", {}},
        {"the root", "{t}/", "/", "/", "", {"{t}/"}},
        {"a path that does not exist", "{t}/", "{t}/missing/x", "{t}/missing", "", {"{t}/"}},
        {"a name with a backslash", "{t}/", "{t}/docs\\deep", "{t}/", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavigationHarness h(t(c.start));
        const int changes = h.changes;
        navigate_pane(h.pane, t(c.target));
        EXPECT_EQ(h.pane.location.current_location, t(c.location));
        EXPECT_TRUE(is_local_source(h.pane.location.source));
        const std::string cursor = t(c.cursor);
        if (cursor.empty()) {
            EXPECT_FALSE(h.pane.select.cursor);
        } else {
            EXPECT_EQ(h.pane.select.cursor, (PaneItemRef{cursor, false}));
        }
        std::vector<std::string> back;
        for (const std::string& b : c.back) back.push_back(t(b));
        EXPECT_EQ(h.pane.location.back_history, back);
        EXPECT_GT(h.changes, changes);
    }
}

TEST(PaneNavigationLocal, EnteringListsTheFolderAndStartsItsSize) {
    const Tree t;
    NavigationHarness h(t("{t}/"));
    h.pane.select.selection = {{t("{t}/x"), true}};
    h.pane.work.folder_fingerprint = 7;
    navigate_pane(h.pane, t("{t}/docs"));
    EXPECT_TRUE(h.pane.select.selection.empty());
    EXPECT_EQ(h.pane.work.folder_fingerprint, 0u);
    EXPECT_EQ(h.folder_size_starts, 1);
    rebuild_pane_rows(h.pane);
    ASSERT_EQ(h.pane.listing.rows.size(), 2u);
    EXPECT_EQ(h.pane.listing.rows[1].path(), t("{t}/docs/a.txt"));
    EXPECT_EQ(h.pane.location.root_label, local_root_label(t("{t}/docs/")));
}

TEST(PaneNavigationLocal, CaseMakesTwoPlaces) {
    const Tree t;
    NavigationHarness h(t("{t}/"));
    navigate_pane(h.pane, t("{t}/x"));
    navigate_pane(h.pane, t("{t}/X"));
    EXPECT_EQ(h.pane.location.current_location, t("{t}/X/"));
    EXPECT_EQ(h.pane.location.back_history, (std::vector<std::string>{t("{t}/"), t("{t}/x/")}));
}

TEST(PaneNavigationLocal, RootLabelIsTheMountHoldingThePath) {
    EXPECT_EQ(local_root_label("/"), "/");
    EXPECT_EQ(local_root_label("relative/path"), "/");
    const std::string why = testing::loop_mount_unavailable_reason();
    if (!why.empty()) GTEST_SKIP() << why;
    TempDir dir;
    testing::ScratchVolume ext4(dir.path(), "ext4", 32 << 20);
    if (!ext4.ok() || !ext4.mount()) GTEST_SKIP() << "cannot mount an ext4 image";
    ::mkdir((ext4.mount_point() + "/sub").c_str(), 0755);
    NavigationHarness h("/");
    navigate_pane(h.pane, ext4.mount_point() + "/sub");
    EXPECT_EQ(h.pane.location.current_location, ext4.mount_point() + "/sub/");
    EXPECT_EQ(h.pane.location.root_label, ext4.mount_point());
}

// Run as an unprivileged user in a child process, since root reads every folder.
TEST(PaneNavigationLocal, UnreadableFolderIsEnteredWithItsError) {
    TempDir dir;
    ::chmod(dir.path().c_str(), 0755);
    const std::string locked = dir / "locked";
    ::mkdir(locked.c_str(), 0755);
    dir.write("locked/hidden.txt", "");
    ::chmod(locked.c_str(), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(10);
        int code = 0;
        {  // the harness removes its Data folder when it goes
            NavigationHarness h(dir.path() + "/");
            navigate_pane(h.pane, locked);
            rebuild_pane_rows(h.pane);
            const std::string status = h.status();
            if (h.pane.location.current_location != locked + "/") code = 11;
            if (!h.pane.listing.rows.empty()) code = 12;
            if (status.rfind("Cannot read local directory: ", 0) != 0) code = 13;
        }
        ::_exit(code);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ::chmod(locked.c_str(), 0755);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(PaneNavigationLocal, VisitsGoToTheLogAndFrecency) {
    app_log_dir();
    const Tree t;
    NavigationHarness h(t("{t}/"));
    navigate_pane(h.pane, t("{t}/docs"));
    open_pane_entry(h.pane, t("{t}/docs/deep"), true);
    open_pane_entry(h.pane, t("{t}/docs/a.txt"), false);
    const std::string log = app_log_text();
    EXPECT_NE(log.find(t("[nav] to={t}/docs\r\n")), std::string::npos) << log;
    EXPECT_NE(log.find(t("[open] {t}/docs/deep dir=true\r\n")), std::string::npos);
    EXPECT_NE(log.find(t("[open] {t}/docs/a.txt dir=false\r\n")), std::string::npos);
    std::vector<std::string> visited;
    for (const FrecencyEntry& e : load_frecency()) visited.push_back(e.path);
    std::sort(visited.begin(), visited.end());
    EXPECT_EQ(visited, (std::vector<std::string>{t("{t}/docs"), t("{t}/docs/deep")}));
    ASSERT_EQ(h.system_opens.size(), 1u);
    EXPECT_EQ(h.system_opens[0].path, t("{t}/docs/a.txt"));
    EXPECT_EQ(h.system_opens[0].pane_id, "mid-left");
}

TEST(PaneNavigationLocal, ParentAndDrive) {
    const Tree t;
    NavigationHarness h(t("{t}/docs/deep/"));
    ASSERT_TRUE(go_to_parent(h.pane));
    EXPECT_EQ(h.pane.location.current_location, t("{t}/docs/"));
    NavigationHarness top("/");
    EXPECT_FALSE(go_to_parent(top.pane));
    EXPECT_EQ(top.pane.location.current_location, "/");

    go_to_drive(h.pane, t("{t}"));
    EXPECT_EQ(h.pane.location.current_location, t("{t}/"));
    EXPECT_EQ(h.pane.location.root_label, t("{t}"));
    EXPECT_EQ(h.pane.location.back_history.back(), t("{t}/docs/"));
    EXPECT_EQ(h.folder_size_starts, 2);
    go_to_drive(h.pane, "/");
    EXPECT_EQ(h.pane.location.current_location, "/");
}

TEST(PaneNavigationSchemes, RemoteConnections) {
    NavigationHarness h("/");
    navigate_pane(h.pane, "  SSH://bob:pw@host/srv ");
    const auto* remote = std::get_if<RemoteFolderSource>(&h.pane.location.source);
    ASSERT_TRUE(remote);
    EXPECT_EQ(remote->target, (RemoteTarget{"host", "bob", "pw", "", "/srv", 22}));
    EXPECT_EQ(h.pane.location.current_location, "sftp://bob@host:22/srv");
    EXPECT_EQ(h.pane.location.root_label, "sftp");
    ASSERT_EQ(h.remote_jobs.size(), 1u);
    EXPECT_EQ(h.remote_jobs[0].target.password, "pw");

    struct Case {
        const char* name;
        const char* target;
        RemoteTarget expected;
    };
    const Case cases[] = {
        {"same user, host and port keep password and key",
         "sftp://bob@host:22/a",
         {"host", "bob", "pw", "/k", "/a", 22}},
        {"another user on the same host starts empty",
         "sftp://alice@host:22/a",
         {"host", "alice", "", "", "/a", 22}},
        {"no user keeps the user", "sftp://host/b", {"host", "bob", "pw", "/k", "/b", 22}},
        {"a new password replaces it",
         "sftp://bob:new@host/",
         {"host", "bob", "new", "/k", "/", 22}},
        {"another port starts empty",
         "sftp://alice@host:2222/a",
         {"host", "alice", "", "", "/a", 2222}},
        {"another host starts empty", "sftp://other/a", {"other", "", "", "", "/a", 22}},
        {"a name joins", "sub", {"host", "bob", "pw", "/k", "/srv/sub", 22}},
        {"an absolute path", "/etc//x/../y", {"host", "bob", "pw", "/k", "/etc/y", 22}},
        {"up", "..", {"host", "bob", "pw", "/k", "/", 22}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavigationHarness r("/");
        r.pane.location.source = RemoteFolderSource{{"host", "bob", "pw", "/k", "/srv", 22}};
        r.pane.location.current_location = "sftp://bob@host:22/srv";
        navigate_pane(r.pane, c.target);
        ASSERT_EQ(r.remote_jobs.size(), 1u);
        EXPECT_EQ(r.remote_jobs[0].target, c.expected);
        EXPECT_EQ(r.pane.location.current_location, format_remote_display_path(c.expected));
        EXPECT_EQ(r.pane.location.back_history,
                  (std::vector<std::string>{"sftp://bob@host:22/srv"}));
    }
}

// Places rows, home and revealed paths name local folders, also when the pane shows a server;
// an address still opens the server.
TEST(PaneNavigationSchemes, LocalPlacesLeaveTheServer) {
    const Tree tree;
    const std::pair<const char*, const char*> cases[] = {
        {"{t}/docs", "{t}/docs/"},
        {"{t}/docs/a.txt", "{t}/docs/"},
        {"sftp://bob@host:2222/x", "sftp://bob@host:2222/x"},
    };
    for (const auto& [target, shown] : cases) {
        SCOPED_TRACE(target);
        NavigationHarness r("/");
        r.pane.location.source = RemoteFolderSource{{"host", "bob", "", "", "/srv", 2222}};
        r.pane.location.current_location = "sftp://bob@host:2222/srv";
        r.pane.listing.remote_rows = {RemoteEntry{"f", "/srv/f", "", "", 1, false}};
        navigate_pane_local(r.pane, tree(target));
        EXPECT_EQ(r.pane.location.current_location, tree(shown));
        const bool remote = std::holds_alternative<RemoteFolderSource>(r.pane.location.source);
        EXPECT_EQ(remote, std::string_view(target).starts_with("sftp:"));
        EXPECT_EQ(r.remote_jobs.size(), remote ? 1u : 0u);
        if (!remote) EXPECT_TRUE(r.pane.listing.remote_rows.empty());
        EXPECT_EQ(r.pane.location.back_history, (std::vector<std::string>{"sftp://bob@host:2222/srv"}));
    }
}

TEST(PaneNavigationSchemes, RemoteUpAtTheTopOnlyRedraws) {
    NavigationHarness h("/");
    h.pane.location.source = RemoteFolderSource{{"host", "", "", "", "/", 22}};
    h.pane.location.current_location = "sftp://host:22/";
    const int changes = h.changes;
    navigate_pane(h.pane, "..");
    EXPECT_TRUE(h.remote_jobs.empty());
    EXPECT_EQ(h.pane.location.current_location, "sftp://host:22/");
    EXPECT_EQ(h.changes, changes + 1);
    EXPECT_TRUE(go_to_parent(h.pane));
    EXPECT_TRUE(h.remote_jobs.empty());
}

TEST(PaneNavigationSchemes, ArchivesAndSearches) {
    const Tree t;
    {
        SCOPED_TRACE("up at an archive's root leaves for its folder");
        NavigationHarness h(t("{t}/docs/"));
        h.archives = {t("{t}/arch.zip")};
        navigate_pane(h.pane, archive_url(t("{t}/arch.zip"), ""));
        ASSERT_TRUE(std::holds_alternative<ArchiveFolderSource>(h.pane.location.source));
        navigate_pane(h.pane, "sub/../inner");
        EXPECT_EQ(h.pane.location.current_location, archive_url(t("{t}/arch.zip"), "inner"));
        navigate_pane(h.pane, "..");
        navigate_pane(h.pane, "..");
        EXPECT_TRUE(is_local_source(h.pane.location.source));
        EXPECT_EQ(h.pane.location.current_location, t("{t}/"));
        EXPECT_EQ(h.pane.location.back_history,
                  (std::vector<std::string>{t("{t}/docs/"), archive_url(t("{t}/arch.zip"), ""),
                                            archive_url(t("{t}/arch.zip"), "inner"),
                                            archive_url(t("{t}/arch.zip"), "")}));
    }
    {
        SCOPED_TRACE("x.ZIP from a search pane opens the archive root");
        NavigationHarness h("/");
        h.archives = {t("{t}/x.ZIP")};
        navigate_pane(h.pane, "search://notes?root=/home");
        const auto* search = std::get_if<SearchResultsSource>(&h.pane.location.source);
        ASSERT_TRUE(search);
        EXPECT_EQ(search->query, "notes");
        EXPECT_EQ(search->scope, "/home");
        EXPECT_EQ(h.search_jobs.size(), 1u);
        EXPECT_FALSE(go_to_parent(h.pane));
        open_pane_entry(h.pane, t("{t}/x.ZIP"), false);
        EXPECT_EQ(h.pane.location.source, (PaneSource{ArchiveFolderSource{t("{t}/x.ZIP"), ""}}));
        EXPECT_TRUE(h.system_opens.empty());
    }
    {
        SCOPED_TRACE("an absolute path leaves an archive");
        NavigationHarness h("/");
        h.pane.location.source = ArchiveFolderSource{t("{t}/arch.zip"), "inner"};
        h.pane.location.current_location = archive_url(t("{t}/arch.zip"), "inner");
        navigate_pane(h.pane, t("{t}/docs"));
        EXPECT_TRUE(is_local_source(h.pane.location.source));
        EXPECT_EQ(h.pane.location.current_location, t("{t}/docs/"));
        EXPECT_EQ(h.search_jobs.size(), 0u);
        EXPECT_EQ(h.tree_clears, 1);
    }
}

TEST(PaneNavigationSchemes, UnparsableTextsChangeNothing) {
    const std::pair<const char*, const char*> cases[] = {
        {"sftp://", "invalid sftp:// address"},
        {"ssh://bob@:22/", "invalid sftp:// address"},
        {"archive://", ""},
        {"ARCHIVE:///tmp/a.zip!", ""},
        {"SEARCH://x", ""},
    };
    for (const auto& [text, status] : cases) {
        SCOPED_TRACE(text);
        NavigationHarness h("/tmp/");
        navigate_pane(h.pane, text);
        EXPECT_EQ(h.status(), status);
        EXPECT_EQ(h.pane.location.current_location, "/tmp/");
        EXPECT_TRUE(is_local_source(h.pane.location.source));
        EXPECT_TRUE(h.pane.location.back_history.empty());
        EXPECT_TRUE(h.archive_reads.empty());
    }
}

TEST(PaneNavigationSchemes, PasswordStaysInTheConnectionOnly) {
    app_log_dir();
    const Tree t;
    NavigationHarness h("/");
    navigate_pane(h.pane, t("{t}/docs"));
    navigate_pane(h.pane, "sftp://bob:secret@host/");
    navigate_pane(h.pane, "sub");
    ASSERT_TRUE(go_back(h.pane));
    EXPECT_EQ(pane_remote_location(h.pane)->password, "secret");
    ASSERT_TRUE(go_back(h.pane));
    EXPECT_EQ(h.pane.location.current_location, t("{t}/docs/"));
    ASSERT_TRUE(go_forward(h.pane));
    EXPECT_EQ(h.pane.location.current_location, "sftp://bob@host:22/");
    EXPECT_EQ(pane_remote_location(h.pane)->password, "");  // no longer connected
    std::string kept = h.pane.location.current_location;
    for (const auto& list : {h.pane.location.back_history, h.pane.location.forward_history}) {
        for (const std::string& location : list) kept += location;
    }
    EXPECT_EQ(kept.find("secret"), std::string::npos) << kept;
    EXPECT_NE(app_log_text().find("[nav] to=sftp://bob@host/"), std::string::npos);
    EXPECT_EQ(all_file_text(app_log_dir()).find("secret"), std::string::npos);
    EXPECT_EQ(all_file_text(h.data.data()).find("secret"), std::string::npos);
    EXPECT_NE(all_file_text(h.data.data()).find(t("{t}/docs")), std::string::npos);
}

TEST(PaneNavigationOpen, EntriesByKindOfPane) {
    struct Case {
        const char* name;
        PaneSource source;
        const char* status;
    };
    const Case cases[] = {
        {"remote file", RemoteFolderSource{{"h", "", "", "", "/", 22}},
         "Remote file: Ctrl+C stages it; paste in a local pane to download"},
        {"archive entry", ArchiveFolderSource{"/tmp/a.zip", ""},
         "Archive entry: Ctrl+C stages it; paste in a local pane to extract"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavigationHarness h("/");
        h.pane.location.source = c.source;
        open_pane_entry(h.pane, "docs/a.txt", false);
        EXPECT_EQ(h.status(), c.status);
        EXPECT_EQ(h.pane.select.cursor, (PaneItemRef{"docs/a.txt", false}));
        EXPECT_TRUE(h.system_opens.empty());
        EXPECT_TRUE(h.remote_jobs.empty());
    }
    NavigationHarness h("/");
    h.archives = {"/tmp/a.zip"};
    h.pane.location.source = ArchiveFolderSource{"/tmp/a.zip", ""};
    open_pane_entry(h.pane, "docs/sub", true);
    EXPECT_EQ(h.pane.location.current_location, "archive:///tmp/a.zip!/docs/sub");
}

TEST(PaneNavigationView, FileTreeOnlyForLocalFolders) {
    NavigationHarness h("/");
    h.pane.location.source = RemoteFolderSource{{"h", "", "", "", "/", 22}};
    set_pane_view_mode(h.pane, PaneViewMode::file_tree);
    EXPECT_EQ(h.status(), "file tree is only available for local folders");
    EXPECT_EQ(h.pane.view.view_mode, PaneViewMode::details);

    NavigationHarness local("/");
    int builds = 0;
    local.pane.hooks.build_tree_rows = [&](MidColumnPanel&) { ++builds; };
    set_pane_view_mode(local.pane, PaneViewMode::file_tree);
    set_pane_view_mode(local.pane, PaneViewMode::file_tree);
    EXPECT_EQ(local.pane.view.view_mode, PaneViewMode::file_tree);
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(local.tree_clears, 1);
    set_pane_view_mode(local.pane, PaneViewMode::grid);
    EXPECT_EQ(local.pane.view.view_mode, PaneViewMode::grid);
}

TEST(PaneNavigationView, RefreshReadsAgain) {
    const Tree t;
    NavigationHarness h(t("{t}/docs/"));
    rebuild_pane_rows(h.pane);
    ASSERT_EQ(h.pane.listing.rows.size(), 2u);
    t.dir.write("docs/b.txt", "b");
    refresh_pane(h.pane);
    EXPECT_EQ(h.pane.listing.rows.size(), 3u);
    EXPECT_EQ(h.folder_size_starts, 1);

    h.pane.location.source = RemoteFolderSource{{"h", "", "", "", "/", 22}};
    refresh_pane(h.pane);
    EXPECT_EQ(h.remote_jobs.size(), 1u);
    h.pane.location.source = SearchResultsSource{"q", std::nullopt};
    refresh_pane(h.pane);
    EXPECT_EQ(h.search_jobs.size(), 1u);
}

TEST(PaneNavigationHandlers, MenuLocationsAndFolderChanges) {
    const Tree t;
    NavigationHarness h(t("{t}/"));
    navigate_from_pane_menu(h.pane, t("{t}/docs"));
    EXPECT_EQ(h.shared->active_pane_id, "mid-left");
    EXPECT_EQ(h.pane.location.current_location, t("{t}/docs/"));
    h.pane.work.folder_fingerprint = 41;
    const int changes = h.changes;
    mark_folder_changed(h.pane);
    EXPECT_EQ(h.pane.work.folder_fingerprint, 42u);
    EXPECT_EQ(h.changes, changes + 1);
}


// A folder of three files and, beside it, a link to it and a link that leads nowhere.
struct LinkedTree {
    TempDir dir;
    LinkedTree() {
        for (const std::string name : {"one.txt", "two.txt", "three.txt"}) {
            dir.write("real/" + name, name);
        }
        ::symlink((dir / "real").c_str(), (dir / "link").c_str());
        ::symlink((dir / "missing").c_str(), (dir / "dangling").c_str());
    }
};

std::string cursor_path(MidColumnPanel& pane) {
    rebuild_pane_rows(pane);
    return pane.select.cursor ? pane.select.cursor->path : "-";
}

// Every navigation leaves a row under the cursor once the rows came: entering a place puts it on
// the first row, going back or up on the folder the user came from; Down then reaches the second
// row. A linked folder is entered under its own path, so Back and Up return beside the link.
TEST(PaneNavigationCursor, EachMoveLandsTheCursorOnARow) {
    LinkedTree t;
    NavigationHarness h(t.dir.path() + "/");
    const std::string link = t.dir / "link";
    struct Step {
        const char* what;
        std::function<void(MidColumnPanel&)> move;
        std::string location;
        std::string cursor;
    };
    const Step steps[] = {
        {"enter the link", [&](MidColumnPanel& p) { open_pane_entry(p, link, true); }, link + "/",
         link + "/one.txt"},
        {"down", [](MidColumnPanel& p) { move_cursor(p, 1); }, link + "/", link + "/three.txt"},
        {"back", [](MidColumnPanel& p) { go_back(p); }, t.dir.path() + "/", link},
        {"forward", [](MidColumnPanel& p) { go_forward(p); }, link + "/", link + "/one.txt"},
        {"up", [](MidColumnPanel& p) { go_to_parent(p); }, t.dir.path() + "/", link},
        {"typed path", [&](MidColumnPanel& p) { navigate_pane(p, t.dir / "real"); },
         t.dir / "real/", t.dir / "real/one.txt"},
        {"up again", [](MidColumnPanel& p) { go_to_parent(p); }, t.dir.path() + "/",
         t.dir / "real"},
    };
    for (const Step& step : steps) {
        step.move(h.pane);
        EXPECT_EQ(h.pane.location.current_location, step.location) << step.what;
        EXPECT_EQ(cursor_path(h.pane), step.cursor) << step.what;
    }
    // The link row is a folder row: the cursor lands on it as one.
    navigate_pane(h.pane, link);
    go_to_parent(h.pane);
    EXPECT_EQ(cursor_path(h.pane), link);
    ASSERT_TRUE(h.pane.select.cursor);
    EXPECT_TRUE(h.pane.select.cursor->is_dir);
    EXPECT_TRUE(h.system_opens.empty());
}

// A file revealed by its path keeps the cursor; an empty folder has none to land on.
TEST(PaneNavigationCursor, ARevealedFileKeepsTheCursorAndAnEmptyFolderHasNone) {
    LinkedTree t;
    ::mkdir((t.dir / "empty").c_str(), 0755);
    NavigationHarness h(t.dir.path() + "/");
    navigate_pane(h.pane, t.dir / "real/two.txt");
    EXPECT_EQ(cursor_path(h.pane), t.dir / "real/two.txt");
    navigate_pane(h.pane, t.dir / "empty");
    EXPECT_EQ(cursor_path(h.pane), "-");
    t.dir.write("empty/late.txt", "");
    refresh_pane(h.pane);
    EXPECT_EQ(cursor_path(h.pane), "-");  // only the first rows of a place land the cursor
}

// A dangling link is handed to the opening road like any file (which says it is broken).
TEST(PaneNavigationCursor, ADanglingLinkIsOpenedNotEntered) {
    LinkedTree t;
    NavigationHarness h(t.dir.path() + "/");
    open_pane_entry(h.pane, t.dir / "dangling", false);
    EXPECT_EQ(h.pane.location.current_location, t.dir.path() + "/");
    ASSERT_EQ(h.system_opens.size(), 1u);
    EXPECT_EQ(h.system_opens[0].path, t.dir / "dangling");
}

}  // namespace
}  // namespace tovimar
