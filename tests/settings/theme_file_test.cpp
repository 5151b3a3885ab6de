/*
 * Tests the text form of a theme in both directions: the exact output of the export and what the
 * parser accepts. The parser returns either a file with optional family and overrides or an error,
 * and a round trip ties the two functions together. A table of inputs fixes the limits of the
 * format.
 */
#include "settings/theme_file.h"

#include <gtest/gtest.h>

namespace tovimar {
namespace {

TEST(SettingsThemeFile, ExportTextIsExactlyTheDocumentedLayout) {
    // Compared character by character: indentation, order of the keys and the lack of a final
    // newline all count.
    EXPECT_EQ(theme_export_text("ocean", "dark", {{"accent", "#ff7eab"}, {"bg", "#0c1622"}}),
              "{\n"
              "  \"version\": \"tovimar.theme/v1\",\n"
              "  \"family\": \"ocean\",\n"
              "  \"mode\": \"dark\",\n"
              "  \"overrides\": {\n"
              "    \"accent\": \"#ff7eab\",\n"
              "    \"bg\": \"#0c1622\"\n"
              "  }\n"
              "}");
    // Without overrides the braces stay together on one line.
    EXPECT_EQ(theme_export_text("pure", "light", {}),
              "{\n"
              "  \"version\": \"tovimar.theme/v1\",\n"
              "  \"family\": \"pure\",\n"
              "  \"mode\": \"light\",\n"
              "  \"overrides\": {}\n"
              "}");
}

TEST(SettingsThemeFile, QuotesAndBackslashesSurviveTheRoundTrip) {
    // A quote, a backslash and a line break would each spoil the JSON if written raw, so the
    // export has to escape them in keys as well as values.
    const ThemeFileOverrides odd{{"a\"b", "c\\d"}, {"line\nbreak", "#123456"}};
    Result<ThemeFile> back = parse_theme_file(theme_export_text("x\"y", "dark", odd));
    ASSERT_TRUE(back) << back.error().message;
    EXPECT_EQ(back->family, "x\"y");
    EXPECT_EQ(back->overrides, odd);
}

TEST(SettingsThemeFile, ReadsWhatIsThereAndRefusesWhatIsBroken) {
    struct Case {
        std::string text;
        bool valid;
        // An empty optional means that the member was absent or null. An empty set of overrides is
        // a different result. Both fields go unused when the text is invalid.
        std::optional<std::string> family;
        std::optional<ThemeFileOverrides> overrides;
    };
    // The object is the first level.
    const auto nested = [](int arrays) {
        return R"({"family": "pure", "x": )" + std::string(arrays, '[') + std::string(arrays, ']') +
               "}";
    };
    // The enclosing object counts as a level: 127 arrays make 128 levels and pass, 128 arrays make
    // 129 and are refused.
    const std::string deepest_allowed = nested(127);
    const std::string deep = nested(128);
    // Version and mode may have any type here, since the parser doesn't check them. An array is
    // read by position as family and overrides and needs exactly two elements. A repeated key is
    // refused even inside a member that is otherwise ignored, and so is text after the closing
    // brace.
    const Case cases[] = {
        {R"({"family": "nord"})", true, "nord", std::nullopt},
        {R"({"family": "nope"})", true, "nope", std::nullopt},
        {R"({"version": 1, "mode": 2, "overrides": {"bg": "#000000"}})", true, std::nullopt,
         ThemeFileOverrides{{"bg", "#000000"}}},
        {R"({"overrides": {}})", true, std::nullopt, ThemeFileOverrides{}},
        {R"({"family": null, "overrides": null})", true, std::nullopt, std::nullopt},
        {R"(["ocean", {"accent": "#ff0000"}])", true, "ocean",
         ThemeFileOverrides{{"accent", "#ff0000"}}},
        {R"([null, null])", true, std::nullopt, std::nullopt},
        {" {} \n", true, std::nullopt, std::nullopt},
        {deepest_allowed, true, "pure", std::nullopt},
        {R"({"overrides": {"bg": 5}})", false, {}, {}},
        {R"({"family": "nord", "family": "pure"})", false, {}, {}},
        {R"({"family": 3})", false, {}, {}},
        {R"({"overrides": []})", false, {}, {}},
        {R"({"family": "nord"} x)", false, {}, {}},
        {R"({"family": "nord"}{})", false, {}, {}},
        {"null", false, {}, {}},
        {"", false, {}, {}},
        {R"(["nord"])", false, {}, {}},
        {R"(["nord", {}, 3])", false, {}, {}},
        {deep, false, {}, {}},
        {R"({"family": "a", "x": {"k": 1, "k": 2}})", false, {}, {}},
        {std::string(max_theme_file_bytes + 1, ' '), false, {}, {}},
    };
    for (const Case& c : cases) {
        Result<ThemeFile> file = parse_theme_file(c.text);
        // Some inputs are very long, so a failure message shows only the first 80 characters.
        const std::string shown = c.text.substr(0, 80);
        // Stops at a wrong verdict, because the lines below would otherwise read a value from a
        // result that holds an error.
        ASSERT_EQ(static_cast<bool>(file), c.valid) << shown;
        if (!c.valid) continue;
        EXPECT_EQ(file->family, c.family) << shown;
        EXPECT_EQ(file->overrides, c.overrides) << shown;
    }
}

}  // namespace
}  // namespace tovimar
