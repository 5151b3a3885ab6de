/*
 * Checks which archive and target pairs the extract and compress actions hand to the pane's
 * workspace. The actions read the pane's selection, or the clicked path when nothing is selected,
 * and some ask the workspace for a folder first. ActionsHarness creates real files and folders
 * because the free target names depend on what exists on disk. FakeWorkspace keeps what it is
 * given, so no archive is ever read or written.
 */
#include "pane/pane_archive_actions.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "navigation_harness.h"
#include "support/temp_dir.h"

namespace tovimar {
namespace {

using testing::NavigationHarness;
using testing::TempDir;

// Records what the pane hands over; the prompt answers with `answer`.
struct FakeWorkspace : PaneWorkspaceLink {
    // One entry per call, so an action that hands over nothing leaves no trace here.
    std::vector<std::vector<ArchiveExtraction>> extractions;
    std::vector<std::pair<std::vector<std::string>, std::string>> compressions;
    std::vector<std::string> prompt_titles;
    // An empty answer stands for a cancelled prompt.
    std::optional<std::string> answer;

    void extract_archives(std::vector<ArchiveExtraction> list) override {
        extractions.push_back(std::move(list));
    }
    void compress_selection(std::vector<std::string> paths, std::string archive) override {
        compressions.emplace_back(std::move(paths), std::move(archive));
    }
    void drop_items(std::string, PaneDrop) override {}
    void open_file(std::string) override {}
    void prompt_folder(std::string title,
                       std::function<void(std::optional<std::string>)> chosen) override {
        prompt_titles.push_back(std::move(title));
        // Answers inside the call, so the outcome can be checked as soon as the action returns.
        chosen(answer);
    }
};

struct ActionsHarness {
    TempDir dir;
    // Built from dir's path, so dir has to be declared first.
    NavigationHarness h;
    std::shared_ptr<FakeWorkspace> workspace = std::make_shared<FakeWorkspace>();
    ActionsHarness() : h(dir.path() + "/") {
        ::mkdir((dir / "photos").c_str(), 0755);
        ::mkdir((dir / "out").c_str(), 0755);
        // The names cover an upper-case extension, a plain text file and a name that is nothing
        // but an extension.
        for (const char* name : {"photos.zip", "notes.txt", "logs.TAR", ".zip", "bundle.zip"}) {
            dir.write(name, "x");
        }
        // Takes the name bundle.zip in out, which forces the compress test onto a numbered name.
        dir.write("out/bundle.zip", "x");
        h.pane.workspace = workspace;
        h.pane.select.selection = {
            {dir / "photos.zip", false}, {dir / "notes.txt", false}, {dir / "logs.TAR", false}};
    }
};

TEST(PaneArchiveActions, ExtractPairs) {
    ActionsHarness a;
    const std::string d = a.dir.path();
    // The clicked path does not exist and must not show up, because a selection takes its place.
    extract_here(a.h.pane, d + "/ignored.zip");
    extract_to_folder(a.h.pane, d + "/ignored.zip");
    a.workspace->answer = d + "/out";
    extract_to_prompt(a.h.pane, d + "/ignored.zip");
    a.workspace->answer.reset();
    extract_to_prompt(a.h.pane, d + "/ignored.zip");

    // notes.txt is dropped as no archive. The folder photos exists, so photos.zip goes to "photos
    // (1)", while logs.TAR gets the free name "logs". The fourth call was cancelled: it adds a
    // prompt title but no extraction.
    const std::vector<std::vector<ArchiveExtraction>> expected = {
        {{d + "/photos.zip", d}, {d + "/logs.TAR", d}},
        {{d + "/photos.zip", d + "/photos (1)"}, {d + "/logs.TAR", d + "/logs"}},
        {{d + "/photos.zip", d + "/out"}, {d + "/logs.TAR", d + "/out"}},
    };
    EXPECT_EQ(a.workspace->extractions, expected);
    EXPECT_EQ(a.workspace->prompt_titles,
              (std::vector<std::string>{"Extract to...", "Extract to..."}));
}

TEST(PaneArchiveActions, ClickedItemWithoutSelection) {
    ActionsHarness a;
    a.h.pane.select.selection.clear();
    // With no name left before the extension there is no folder to extract to, so this makes no
    // call. A path without a folder part gets "./" in front, as in "./x".
    extract_to_folder(a.h.pane, a.dir / ".zip");
    extract_to_folder(a.h.pane, "x.7z");
    const std::vector<std::vector<ArchiveExtraction>> expected = {
        {{"x.7z", "./x"}},
    };
    EXPECT_EQ(a.workspace->extractions, expected);
}

TEST(PaneArchiveActions, CompressPairs) {
    ActionsHarness a;
    const std::string d = a.dir.path();
    a.h.pane.select.selection = {{d + "/notes.txt", false}, {d + "/photos", true}};
    compress_items(a.h.pane, d + "/ignored", d + "/given.zip");
    a.workspace->answer = d + "/out";
    compress_to_prompt(a.h.pane, d + "/ignored", "bundle");
    a.workspace->answer.reset();
    compress_to_prompt(a.h.pane, d + "/ignored", "bundle");
    // Files and folders are both packed. A given archive path is used as it is, whereas the
    // prompted one becomes "bundle (1).zip" because out already holds bundle.zip.
    const std::vector<std::string> items = {d + "/notes.txt", d + "/photos"};
    const std::vector<std::pair<std::vector<std::string>, std::string>> expected = {
        {items, d + "/given.zip"},
        {items, d + "/out/bundle (1).zip"},
    };
    EXPECT_EQ(a.workspace->compressions, expected);
    EXPECT_EQ(a.workspace->prompt_titles,
              (std::vector<std::string>{"Compress to...", "Compress to..."}));
}

TEST(PaneArchiveActions, NothingOnceTheWorkspaceIsGone) {
    ActionsHarness a;
    // Expiry after the reset proves that the pane holds its workspace without owning it.
    std::weak_ptr<FakeWorkspace> gone = a.workspace;
    a.workspace.reset();
    ASSERT_TRUE(gone.expired());
    extract_here(a.h.pane, a.dir / "photos.zip");
    compress_to_prompt(a.h.pane, a.dir / "photos.zip", "x");
    SUCCEED();
}

}  // namespace
}  // namespace tovimar
