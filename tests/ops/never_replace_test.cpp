// No file operation ever replaces an existing item, on any path through the code: the kernel's
// no-replace rename, its fallbacks where that flag is refused, and copies across file systems.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "ops/data_folder_fixture.h"
#include "ops/run_file_op.h"
#include "platform/rename_no_replace.h"
#include "support/entry_kinds.h"
#include "support/other_fs.h"

namespace tovimar {
namespace {

namespace fs = std::filesystem;
using testing::read_text;
using testing::TempDir;

// The route a rename takes: the kernel's flag, the fallback when that flag is refused, or a source
// on another file system. The values index the ways array in case_name, so both need the same
// order.
enum class Way { Native, FlagRefused, OtherFs };
using Kind = testing::EntryKind;

// One operation under test; make builds it from a source and a target path, so a single test body
// can serve them all.
struct Variant {
    const char* name;
    std::function<FileOp(const std::string&, const std::string&)> make;
};

// The position in this table is the test parameter. The suites below select ranges by index, so
// moving Rename or RenameMany past the first two places would change what runs across file
// systems.
const Variant kVariants[] = {
    {"Rename",
     [](auto& f, auto& t) {
         return FileOp{file_ops::Rename{f, t}};
     }},
    {"RenameMany",
     [](auto& f, auto& t) {
         return FileOp{file_ops::RenameMany{{{f, t}}}};
     }},
    {"Move",
     [](auto& f, auto& t) {
         return FileOp{file_ops::Move{f, t}};
     }},
    {"MoveNoOverwrite",
     [](auto& f, auto& t) {
         return FileOp{file_ops::MoveNoOverwrite{f, t}};
     }},
    {"Copy",
     [](auto& f, auto& t) {
         return FileOp{file_ops::Copy{f, t}};
     }},
};

// What is at `path`, as text: kind and content.
std::string snapshot(const std::string& path) {
    // Does not follow links, so a link is reported as a link with its target, even a dangling one.
    // A folder holding one file a with the text x gives "folder a=x", and a missing path gives
    // "nothing".
    const auto status = fs::symlink_status(path);
    if (fs::is_symlink(status)) return "link " + fs::read_symlink(path).string();
    if (fs::is_regular_file(status)) return "file " + read_text(path);
    if (!fs::is_directory(status)) return "nothing";
    std::string out = "folder";
    for (const auto& entry : fs::directory_iterator(path)) {
        out += " " + entry.path().filename().string() + "=" + read_text(entry.path());
    }
    return out;
}

// The error text an operation reported, whether as a whole failure or a failed line.
std::string error_of(const FileOpOutcome& outcome, const std::string& from) {
    // A batch can succeed as a whole and still report a failed item, as "!", the source path, the
    // byte 0x1f and the message. Both forms are reduced to the bare message, so one expectation
    // fits every operation.
    if (!outcome.result) return outcome.result.error().message;
    const std::string prefix = "!" + from + "\x1f";
    const std::string& text = *outcome.result;
    // Searching backwards from position 0 tests only the start of the text, so a failure line
    // further down is not found.
    return text.rfind(prefix, 0) == 0 ? text.substr(prefix.size()) : "no failure: " + text;
}

using Case = std::tuple<int, Way, std::pair<Kind, Kind>>;

std::string case_name(const ::testing::TestParamInfo<Case>& info) {
    // Both arrays are indexed by enum value: ways follows Way, and kinds has to follow the order
    // of EntryKind.
    static const char* ways[] = {"native", "flag_refused", "other_fs"};
    static const char* kinds[] = {"file", "folder", "empty_folder", "link"};
    const auto& [variant, way, pair] = info.param;
    return std::string(kVariants[variant].name) + "_" + ways[static_cast<int>(way)] + "_" +
           kinds[static_cast<int>(pair.first)] + "_onto_" + kinds[static_cast<int>(pair.second)];
}

class NeverReplace : public testing::DataFolderTest, public ::testing::WithParamInterface<Case> {
protected:
    // The forced refusal is global state that outlasts a test, so it is switched off even after a
    // failed one.
    void TearDown() override {
        force_rename_flag_refused_for_tests(false);
        DataFolderTest::TearDown();
    }
};

TEST_P(NeverReplace, ATakenTargetFailsAndNothingChanges) {
    const auto& [variant_index, way, kinds] = GetParam();
    const Variant& variant = kVariants[variant_index];
    std::unique_ptr<TempDir> other;
    if (way == Way::OtherFs) {
        std::string why;
        other = testing::temp_dir_on_other_fs(dir.path(), why);
        // Not every machine offers a second writable file system; such cases are skipped with the
        // reason given.
        if (!other) GTEST_SKIP() << why;
    }
    force_rename_flag_refused_for_tests(way == Way::FlagRefused);
    // Only the source moves to the other file system. The target stays in dir, so the operation
    // has to cross the boundary.
    const TempDir& source_dir = other ? *other : dir;
    testing::make_entry(source_dir, "from", kinds.first, "source");
    testing::make_entry(dir, "to", kinds.second, "target");
    const std::string from = source_dir / "from";
    const std::string to = dir / "to";
    // Both snapshots are taken before the operation runs. Comparing them afterwards catches a
    // replaced target as well as a source removed despite the failure.
    const std::string source_before = snapshot(from);
    const std::string target_before = snapshot(to);

    const FileOpOutcome outcome = run_file_op_blocking(variant.make(from, to));
    EXPECT_EQ(error_of(outcome, from), "target already exists: " + to);
    EXPECT_EQ(snapshot(to), target_before);
    EXPECT_EQ(snapshot(from), source_before);
}

// A file onto a link and a folder onto an empty folder matter most: a plain rename() would
// silently replace the target in both. The remaining pairs cover other mixes of kinds.
const auto kKindPairs = ::testing::Values(
    std::make_pair(Kind::File, Kind::File), std::make_pair(Kind::File, Kind::Link),
    std::make_pair(Kind::Folder, Kind::EmptyFolder), std::make_pair(Kind::Folder, Kind::Folder),
    std::make_pair(Kind::Link, Kind::File), std::make_pair(Kind::File, Kind::EmptyFolder));

// 5 operations, 2 ways and 6 pairs give 60 cases. The end of Range is exclusive, so a new row in
// kVariants needs a larger end here.
INSTANTIATE_TEST_SUITE_P(SameDevice, NeverReplace,
                         ::testing::Combine(::testing::Range(0, 5),
                                            ::testing::Values(Way::Native, Way::FlagRefused),
                                            kKindPairs),
                         case_name);

// Move, MoveNoOverwrite and Copy: the copy fallback across file systems.
INSTANTIATE_TEST_SUITE_P(AcrossDevices, NeverReplace,
                         ::testing::Combine(::testing::Range(2, 5), ::testing::Values(Way::OtherFs),
                                            kKindPairs),
                         case_name);

class NeverReplaceOps : public testing::DataFolderTest {};

// Existing content has to survive whatever its kind; for a link, that means the link itself still
// stands with the same target.
TEST_F(NeverReplaceOps, CreateFileNeverTruncates) {
    for (const Kind kind : {Kind::File, Kind::Folder, Kind::Link}) {
        TempDir place;
        testing::make_entry(place, "taken", kind, "old");
        const std::string before = snapshot(place / "taken");
        const FileOpOutcome outcome = run_file_op_blocking(file_ops::CreateFile{place / "taken"});
        ASSERT_FALSE(outcome.result);
        EXPECT_EQ(outcome.result.error().message, "target already exists: " + (place / "taken"));
        EXPECT_EQ(snapshot(place / "taken"), before);
    }
}

TEST_F(NeverReplaceOps, RefusedNames) {
    const std::string from = dir.write("item.txt", "item");
    // Each target path with the name expected in the message. A trailing slash leaves an empty
    // last name. The NUL is built with std::string(1, '\0') because a plain literal would be cut
    // off at it.
    const std::pair<std::string, std::string> cases[] = {
        {dir.path() + "/", ""},
        {dir / ".", "."},
        {dir / "..", ".."},
        {dir.path() + "/a" + std::string(1, '\0') + "b", "a" + std::string(1, '\0') + "b"},
    };
    for (const auto& [to, name] : cases) {
        const FileOp ops[] = {file_ops::Rename{from, to}, file_ops::RenameMany{{{from, to}}},
                              file_ops::Move{from, to},   file_ops::Copy{from, to},
                              file_ops::CreateFile{to},   file_ops::CreateDirAll{to}};
        for (const FileOp& op : ops) {
            const FileOpOutcome outcome = run_file_op_blocking(op);
            // A name containing NUL is reported with the whole target path, the others with the
            // last name alone: "invalid name: .." for the parent folder.
            const std::string expected =
                "invalid name: " + (name.find('\0') == std::string::npos ? name : to);
            EXPECT_EQ(error_of(outcome, from), expected) << "variant " << op.index();
        }
    }
    EXPECT_EQ(read_text(from), "item");
    // Just item.txt may remain, so no refused operation left a file or folder behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST_F(NeverReplaceOps, RenameManyTargetsTakenEarlierInTheBatchFail) {
    const std::string a = dir.write("a.txt", "a");
    const std::string b = dir.write("b.txt", "b");
    const std::string n = dir.write("n.txt", "n");
    const std::string x = dir / "x.txt";
    const std::string y = dir / "y.txt";
    // The first pair takes x, so b fails. The third pair fails because its source is missing, yet
    // its target y still counts as taken, so n fails too although y never comes to exist.
    const FileOpOutcome outcome = run_file_op_blocking(
        file_ops::RenameMany{{{a, x}, {b, x}, {dir / "missing.txt", y}, {n, y}}});
    ASSERT_TRUE(outcome.result);
    const std::string text = *outcome.result;
    const std::string taken_x = "!" + b + "\x1ftarget already exists: " + x;
    const std::string taken_y = "!" + n + "\x1ftarget already exists: " + y;
    // Position 0: the successful rename is the first line of the report.
    EXPECT_EQ(text.find(a + "\x1f" + x + "\n"), 0u) << text;
    EXPECT_NE(text.find(taken_x), std::string::npos) << text;
    EXPECT_NE(text.find(taken_y), std::string::npos) << text;
    EXPECT_EQ(read_text(x), "a");
    EXPECT_EQ(read_text(b), "b");
    EXPECT_EQ(read_text(n), "n");
    EXPECT_FALSE(fs::exists(y));
}

}  // namespace
}  // namespace tovimar
