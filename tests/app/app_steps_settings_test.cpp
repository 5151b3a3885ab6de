/*
 * Writes an app-settings.json into a temporary data folder and checks the answer of the real
 * run_as_administrator step from standard_app_steps.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "app/app_main.h"
#include "support/temp_data_dir.h"

namespace tovimar {
namespace {

TEST(AppStepsSettings, RunAsAdministratorComesFromTheSettingsFile) {
    struct Case {
        const char* name;
        const char* file;  // null: no file
        bool expected;
    };
    // The last row has the flag on but a pane_click value that is not accepted, and that one bad
    // value makes the answer fall back to false.
    const Case cases[] = {
        {"no file", nullptr, false},
        {"set", R"({"run_as_administrator": true})", true},
        {"cleared", R"({"run_as_administrator": false, "language": "de"})", false},
        {"unreadable", R"({"run_as_administrator": true, "pane_click": "twice"})", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TempDataDir dir;
        if (c.file) dir.write("app-settings.json", c.file);
        EXPECT_EQ(standard_app_steps().run_as_administrator(), c.expected);
        if (!c.file) {
            EXPECT_FALSE(std::filesystem::exists(dir.data())) << "reading creates nothing";
        }
    }
}

}  // namespace
}  // namespace tovimar
