/*
 * Checks the short texts that describe a file: attribute letters, the mode string and the owner's
 * name. The same letters are asked for three ways, from a bare mode and name, from a path and
 * through the item properties, and have to agree. Real files with chosen modes in a TempDir back
 * the last two.
 */
#include "ops/file_owner.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ops/item_properties.h"
#include "platform/owners.h"
#include "support/temp_dir.h"

namespace tovimar {
namespace {

using testing::TempDir;

TEST(FileOwner, LettersForReadOnlyAndDotNames) {
    struct Case {
        const char* name;
        mode_t mode;
        const char* letters;
    };
    // "R" stands for a mode without write permission and "H" for a leading dot, in that order:
    // ".locked" with 0400 has both and gives "RH".
    const Case cases[] = {
        {"plain.txt", 0644, ""},
        {"locked.txt", 0444, "R"},
        {".hidden", 0600, "H"},
        {".locked", 0400, "RH"},
    };
    TempDir dir;
    const std::string me = user_name(::getuid()).value_or("");
    ASSERT_FALSE(me.empty());
    for (const Case& c : cases) {
        const std::string path = dir.write(c.name, "x");
        ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
        EXPECT_EQ(attribute_letters(c.mode, c.name), c.letters) << c.name;
        EXPECT_EQ(file_attributes_and_owner(path, false), c.letters) << c.name;
        // Without letters the owner stands alone, with no space before it.
        const std::string with_owner =
            std::string(c.letters).empty() ? me : std::string(c.letters) + " " + me;
        EXPECT_EQ(file_attributes_and_owner(path, true), with_owner) << c.name;
    }
}

TEST(FileOwner, MissingPathGivesNothingAndALinkIsNotFollowed) {
    TempDir dir;
    EXPECT_EQ(file_attributes_and_owner(dir / "gone", true), "");
    const std::string target = dir.write("target", "x");
    ASSERT_EQ(::chmod(target.c_str(), 0444), 0);
    ASSERT_EQ(::symlink(target.c_str(), (dir / "link").c_str()), 0);
    // A symlink's own mode is 0777: writable, so no "R" from its read-only target.
    EXPECT_EQ(file_attributes_and_owner(dir / "link", false), "");
}

TEST(FileOwner, RowFormIsTheModeStringAndTheOwner) {
    const std::string me = user_name(::getuid()).value_or("");
    EXPECT_EQ(mode_and_owner(S_IFREG | 0640, ::getuid(), false), "-rw-r-----");
    EXPECT_EQ(mode_and_owner(S_IFDIR | 0755, ::getuid(), true), "drwxr-xr-x " + me);
    // A mode of 0 gives an empty text even though the owner was asked for.
    EXPECT_EQ(mode_and_owner(0, ::getuid(), true), "");
    // An id the system does not know shows no owner.
    EXPECT_EQ(mode_and_owner(S_IFREG | 0600, 0x7ffffff0u, true), "-rw-------");
}

TEST(FileOwner, PropertiesShowTheLetters) {
    TempDir dir;
    const std::string path = dir.write(".config.ini", "x");
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    EXPECT_EQ(read_item_properties(path).attributes, "RH");
    EXPECT_EQ(read_item_properties(dir.write("open.txt", "x")).attributes, "");
}

}  // namespace
}  // namespace tovimar
