/*
 * Runs operations through run_file_op_blocking and checks the text they report as well as the
 * files they leave. The table kSingles holds one row for each case, and RunFileOpSingles runs its
 * shared body once a row. A move between file systems and the failure of a single path have tests
 * of their own.
 */
#include "ops/run_file_op.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "ops/app_trash.h"
#include "ops/data_folder_fixture.h"
#include "support/other_fs.h"

namespace tovimar {
namespace {

namespace fs = std::filesystem;
using testing::read_text;
using testing::TempDir;

struct SingleCase {
    const char* what;
    // The members are functions of the folder because the table is built before a test has its
    // dir.
    std::function<FileOp(const TempDir&)> op;
    std::function<std::string(const TempDir&)> text;  // the expected success text
    std::function<void(const TempDir&)> check;
};

const SingleCase kSingles[] = {
    {"Rename",
     [](auto& d) {
         // Rename and Move report source and target with \x1f between them, while Copy, the create
         // operations and RemoveTree report one path.
         return FileOp{file_ops::Rename{d / "src/a.txt", d / "src/b.txt"}};
     },
     [](auto& d) { return d / "src/a.txt" + "\x1f" + d / "src/b.txt"; },
     [](auto& d) { EXPECT_EQ(read_text(d / "src/b.txt"), "A"); }},
    {"Copy",
     [](auto& d) {
         // The folder new does not exist yet, so the copy has to create it.
         return FileOp{file_ops::Copy{d / "src", d / "new/copy"}};
     },
     [](auto& d) { return d / "new/copy"; },
     [](auto& d) {
         EXPECT_EQ(read_text(d / "new/copy/a.txt"), "A");
         EXPECT_EQ(read_text(d / "src/a.txt"), "A");
     }},
    {"Move",
     [](auto& d) {
         return FileOp{file_ops::Move{d / "src", d / "moved"}};
     },
     [](auto& d) { return d / "src" + "\x1f" + d / "moved"; },
     [](auto& d) {
         EXPECT_EQ(read_text(d / "moved/a.txt"), "A");
         EXPECT_FALSE(fs::exists(d / "src"));
     }},
    {"CreateDirAll", [](auto& d) { return FileOp{file_ops::CreateDirAll{d / "x/y/z"}}; },
     [](auto& d) { return d / "x/y/z"; },
     [](auto& d) { EXPECT_TRUE(fs::is_directory(d / "x/y/z")); }},
    {"CreateFile", [](auto& d) { return FileOp{file_ops::CreateFile{d / "src/new.txt"}}; },
     [](auto& d) { return d / "src/new.txt"; },
     [](auto& d) { EXPECT_EQ(fs::file_size(d / "src/new.txt"), 0u); }},
    {"RemoveTree", [](auto& d) { return FileOp{file_ops::RemoveTree{d / "src"}}; },
     [](auto& d) { return d / "src"; }, [](auto& d) { EXPECT_FALSE(fs::exists(d / "src")); }},
    {"InvalidBytesInTexts",
     [](auto& d) {
         // The byte 0xFF is never valid UTF-8, so the report spells it as the four characters
         // \xFF, while the file itself is found by its true name.
         return FileOp{file_ops::Rename{d / "src/bad\xff", d / "src/good"}};
     },
     [](auto& d) { return d / "src/bad" + "\\xFF\x1f" + d / "src/good"; },
     [](auto& d) { EXPECT_EQ(read_text(d / "src/good"), "bytes"); }},
};

class RunFileOpSingles : public testing::DataFolderTest,
                         public ::testing::WithParamInterface<SingleCase> {};

TEST_P(RunFileOpSingles, DoTheirWorkAndSayWhat) {
    dir.write("src/a.txt", "A");
    // Both files are made anew for each row, as some rows move or remove src.
    dir.write("src/bad\xff", "bytes");
    const FileOpOutcome outcome = run_file_op_blocking(GetParam().op(dir));
    ASSERT_TRUE(outcome.result) << outcome.result.error().message;
    EXPECT_FALSE(outcome.cancelled);
    EXPECT_EQ(*outcome.result, GetParam().text(dir));
    GetParam().check(dir);
}

// The row's name becomes part of the test name, so it must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Variants, RunFileOpSingles, ::testing::ValuesIn(kSingles),
                         [](const auto& info) { return std::string(info.param.what); });

class RunFileOp : public testing::DataFolderTest {};

TEST_F(RunFileOp, MoveAcrossFileSystemsCopiesThenRemovesTheSource) {
    std::string why;
    const auto other = testing::temp_dir_on_other_fs(dir.path(), why);
    // Without a second file system the move could be a plain rename and prove nothing here.
    if (!other) GTEST_SKIP() << why;
    dir.write("src/deep/a.txt", "A");
    const FileOpOutcome outcome = run_file_op_blocking(file_ops::Move{dir / "src", *other / "src"});
    ASSERT_TRUE(outcome.result) << outcome.result.error().message;
    EXPECT_EQ(*outcome.result, dir / "src" + "\x1f" + *other / "src");
    EXPECT_EQ(read_text(*other / "src/deep/a.txt"), "A");
    EXPECT_FALSE(fs::exists(dir / "src"));
}

TEST_F(RunFileOp, SinglePathFailuresFailTheWholeOperation) {
    const FileOpOutcome missing = run_file_op_blocking(file_ops::RemoveTree{dir / "nope"});
    // Unlike the lists, which put failures into their text, a single path gives its error in place
    // of the result.
    ASSERT_FALSE(missing.result);
    EXPECT_NE(missing.result.error().message.find("No such file or directory"), std::string::npos);

    const std::string path = dir.write("work/item.txt", "item");
    const auto trashed = move_to_app_trash(path);
    ASSERT_TRUE(trashed);
    const FileOpOutcome restored = run_file_op_blocking(file_ops::MoveNoOverwrite{*trashed, path});
    ASSERT_TRUE(restored.result);
    // MoveNoOverwrite reports the target alone, unlike Move.
    EXPECT_EQ(*restored.result, path);
    // The item's folder in the trash must not stay behind once the item is back.
    EXPECT_TRUE(item_folders().empty());
}

}  // namespace
}  // namespace tovimar
