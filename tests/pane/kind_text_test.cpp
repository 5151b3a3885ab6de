/*
 * Builds rows by hand or from a real folder and compares the exact text kind_text returns for
 * them. The kind comes from the path's extension or the folder flag, and the second argument names
 * a column that may append the creation time, the mode string or the owner. A row without the data
 * for its column falls back to the bare kind.
 */
#include "pane/kind_text.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>

#include "data/text_format.h"
#include "pane/list_directory.h"
#include "platform/owners.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace tovimar {
namespace {

PaneEntry file_row(const std::string& path) {
    PaneEntry entry;
    entry.set_path(path);
    return entry;
}

TEST(KindText, ExtensionAsWrittenFolderOrFile) {
    PaneEntry folder = file_row("/tmp/photos.d");
    folder.is_dir = true;
    // The path alone decides the kind of a non-folder: a leading dot starts no extension and a
    // final dot leaves an empty one, so both give "File". The folder flag wins over a name such as
    // "photos.d".
    const std::pair<PaneEntry, const char*> cases[] = {
        {file_row("/tmp/archive.tar.gz"), "gz"}, {file_row("/tmp/README"), "File"},
        {file_row("/tmp/Photo.JPG"), "JPG"},     {file_row("/tmp/.profile"), "File"},
        {file_row("/tmp/odd."), "File"},         {folder, "Folder"},
    };
    for (const auto& [entry, kind] : cases) {
        EXPECT_EQ(kind_text(entry, "none"), kind) << entry.path();
    }
}

TEST(KindText, CreationTimeInLocalTimeForBtimeAndAll) {
    testing::ScopedEnv env;
    // POSIX offsets count westwards, so "CST-8" lies eight hours east of UTC. tzset must follow
    // each change of TZ before a local time is formatted.
    env.set("TZ", "CST-8");
    ::tzset();
    PaneEntry entry = file_row("/tmp/archive.tar.gz");
    // 2024-05-01 02:30 UTC is 10:30 at UTC+8.
    entry.created = kUnixEpochFiletime + 1714530600ULL * 10'000'000ULL;
    EXPECT_EQ(kind_text(entry, "btime"), "gz b:2024-05-01 10:30");
    EXPECT_EQ(kind_text(entry, "size"), "gz");
    entry.created.reset();
    EXPECT_EQ(kind_text(entry, "btime"), "gz");
    env.set("TZ", "UTC0");
    ::tzset();
}

TEST(KindText, PermissionsShowTheModeStringAndOwner) {
    testing::TempDir dir;
    const std::string path = dir.write("notes.txt", "hello");
    // The mode is set outright because the umask could have removed bits when the file was
    // created.
    ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
    const auto rows = read_local_folder(dir.path());
    ASSERT_TRUE(rows.ok());
    ASSERT_EQ(rows.value().size(), 1u);
    const PaneEntry& row = rows.value()[0];
    EXPECT_EQ(kind_text(row, "permissions"), "txt -rw-r--r--");
    const auto owner = user_name(::getuid());
    // A user id may have no name; then neither the name nor the space before it is expected.
    EXPECT_EQ(kind_text(row, "owner"), "txt -rw-r--r--" + (owner ? " " + *owner : std::string()));
    EXPECT_EQ(kind_text(file_row("/remote/x.txt"), "permissions"), "txt");  // mode unknown
}

}  // namespace
}  // namespace tovimar
