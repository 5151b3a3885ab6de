/*
 * Checks the ls-style text for a file mode and the lookup of user and group names by id. The mode
 * cases are plain numbers and need no files; the name lookups use the machine's own user and group
 * databases.
 */
#include "platform/owners.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tovimar {
namespace {

TEST(OwnersModeString, TypesAndSpecialBits) {
    // A special bit shares the place of the execute bit: small when execute is set, as in 04755,
    // capital when it is not, as in 02644 or 01770.
    const std::pair<mode_t, std::string> cases[] = {
        {S_IFREG | 0644, "-rw-r--r--"},  {S_IFDIR | 0755, "drwxr-xr-x"},
        {S_IFLNK | 0777, "lrwxrwxrwx"},  {S_IFIFO | 0600, "prw-------"},
        {S_IFCHR | 0620, "crw--w----"},  {S_IFBLK | 0660, "brw-rw----"},
        {S_IFSOCK | 0755, "srwxr-xr-x"}, {S_IFREG | 04755, "-rwsr-xr-x"},
        {S_IFREG | 02644, "-rw-r-Sr--"}, {S_IFDIR | 01777, "drwxrwxrwt"},
        {S_IFDIR | 01770, "drwxrwx--T"}, {S_IFREG | 0, "----------"},
    };
    for (const auto& [mode, text] : cases) EXPECT_EQ(mode_string(mode), text) << text;
}

TEST(OwnersNames, KnownAndUnknownIds) {
    EXPECT_EQ(user_name(0), "root");
    EXPECT_EQ(group_name(0), "root");
    EXPECT_TRUE(user_name(::getuid()).has_value());
    // Fits an unsigned 32-bit id but is expected to belong to nobody; the answer is then nothing,
    // not the number as text.
    EXPECT_EQ(user_name(4000000000u), std::nullopt);
    EXPECT_EQ(group_name(4000000000u), std::nullopt);
}

}  // namespace
}  // namespace tovimar
