/*
 * Checks which line mode words show permissions and owner: letter case is ignored, "owner" and
 * "all" show both, "permissions" shows only itself, and a longer word such as "all-ish" matches
 * nothing.
 */
#include "ops/line_mode.h"

#include <gtest/gtest.h>

namespace tovimar {
namespace {

TEST(LineMode, PermissionsAndOwnerModes) {
    struct Case {
        const char* mode;
        bool permissions;
        bool owner;
    };
    const Case cases[] = {{"none", false, false},       {"permissions", true, false},
                          {"Permissions", true, false}, {"owner", true, true},
                          {"ALL", true, true},          {"all-ish", false, false},
                          {"btime", false, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(linemode_shows_permissions(c.mode), c.permissions) << c.mode;
        EXPECT_EQ(linemode_shows_owner(c.mode), c.owner) << c.mode;
    }
}

}  // namespace
}  // namespace tovimar
