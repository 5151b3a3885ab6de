/*
 * Checks that copies cut short by a process that has ended are removed at the next start, while
 * those of the running process stay. The clean-up goes by the notes named runtime/copying- and a
 * process id, whose lines name the folders to search, and removes the temp names with that id
 * there.
 */
#include "ops/partial_copies.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "ops/shell_copy_move.h"
#include "support/ended_process.h"
#include "support/temp_data_dir.h"
#include "support/temp_dir.h"

namespace tovimar {
namespace {

namespace fs = std::filesystem;

TEST(PartialCopies, TempNamesOfAnEndedProcessGoAtTheNextStartAndOursStay) {
    testing::TempDataDir data;
    testing::TempDir dir;
    const pid_t ended = testing::ended_process_pid();
    ASSERT_GT(ended, 0);
    const std::string gone = std::to_string(ended);
    const std::string odd_folder = dir / "line\nbreak";
    dir.write("line\nbreak/.tovimar-copy-" + gone + "-3", "cut short");
    dir.write("dest/.tovimar-copy-" + gone + "-0/inner.txt", "cut short");
    // With id 123 this name holds 1230, so the match must take in the dash after the id.
    dir.write("dest/.tovimar-copy-" + gone + "0-1", "another process");
    dir.write("dest/kept.txt", "kept");
    // One folder a line, with the newline in the odd folder's name written as a backslash and n.
    // The middle line names no folder and must not stop the rest.
    data.write("runtime/copying-" + gone,
               dir / "dest\n" + "line\\nbreak-not-a-folder\n" + dir.path() + "/line\\nbreak\n");

    // This process's own copies are noted and never touched while it runs (the name is one no
    // temp counter gives, whatever ran in this process before).
    dir.write("mine/.tovimar-copy-" + std::to_string(::getpid()) + "-ours", "ours");
    // This copy makes our process write its own note, checked further down.
    const CopyResult placed = place_item(dir / "dest/kept.txt", dir / "mine/kept.txt", false, {});
    ASSERT_TRUE(placed.ok()) << placed.error().message;

    const std::vector<std::string> removed = remove_partial_copies_of_ended_processes();
    EXPECT_EQ(removed, (std::vector<std::string>{dir / ("dest/.tovimar-copy-" + gone + "-0"),
                                                 odd_folder + "/.tovimar-copy-" + gone + "-3"}));
    EXPECT_FALSE(fs::exists(data / ("runtime/copying-" + gone)));
    EXPECT_TRUE(fs::exists(dir / ("dest/.tovimar-copy-" + gone + "0-1")));
    EXPECT_TRUE(fs::exists(dir / "dest/kept.txt"));
    EXPECT_TRUE(fs::exists(dir / ("mine/.tovimar-copy-" + std::to_string(::getpid()) + "-ours")));
    EXPECT_TRUE(fs::exists(data / ("runtime/copying-" + std::to_string(::getpid()))));
    // The note went with its copies, so a second run finds nothing.
    EXPECT_TRUE(remove_partial_copies_of_ended_processes().empty());
}

}  // namespace
}  // namespace tovimar
