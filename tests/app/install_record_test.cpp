/*
 * Covers the install record from its JSON text to its place on disk. The first tests convert
 * between record and text without touching files; the later ones use a temporary installation,
 * where writing a record also updates the registration. The last test follows a portable start,
 * which keeps a readable record and replaces an unreadable one.
 */
#include "app/install_record.h"

#include <gtest/gtest.h>

#include <regex>

#include "platform/paths.h"
#include "platform/registration.h"
#include "support/install_tree.h"

namespace tovimar {
namespace {

using testing::InstallTree;
using testing::read_text;

TEST(InstallRecord, JsonFormRoundTrips) {
    // The quotes in the folder name show that values are escaped on writing and restored on
    // reading.
    const InstallManifest manifest{"00ff00ff00ff00ff", "0.1.9", InstallLayout::Installed,
                                   "/opt/tovimar \"x\""};
    const Result<std::string> text = install_manifest_to_json(manifest);
    ASSERT_TRUE(text);
    EXPECT_EQ(*text,
              "{\n  \"install_id\": \"00ff00ff00ff00ff\",\n  \"version\": \"0.1.9\",\n"
              "  \"layout\": \"installed\",\n  \"install_dir\": \"/opt/tovimar \\\"x\\\"\"\n}");
    EXPECT_EQ(parse_install_manifest(*text), manifest);
}

TEST(InstallRecord, OnlyAWholeRecordReads) {
    // These keys lack the layout and the braces, so a row can add its own layout, good or bad.
    const std::string keys =
        R"("install_id": "1", "version": "0.1.9", "install_dir": "/opt/t")";
    // An unknown extra key is tolerated, but a missing key, an unknown or non-string layout, or
    // text after the closing brace refuses the whole record.
    const struct {
        std::string text;
        bool reads;
    } cases[] = {
        {"{" + keys + R"(, "layout": "portable"})", true},
        {"{" + keys + R"(, "layout": "portable", "extra": 1})", true},
        {R"({"install_id": "1", "version": "0.1.9", "layout": "portable"})", false},
        {"{" + keys + R"(, "layout": "system"})", false},
        {"{" + keys + R"(, "layout": "portable"} trailing)", false},
        {"{" + keys + R"(, "layout": 1})", false},
        {"[]", false},
        {"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parse_install_manifest(c.text).has_value(), c.reads) << c.text;
    }
}

TEST(InstallRecord, AFolderThatIsNotUtf8CannotBeWritten) {
    // The byte 0xfe never occurs in UTF-8, so the folder has no JSON form and the conversion gives
    // an error instead of altered text.
    const InstallManifest manifest =
        new_install_manifest(InstallLayout::Portable, "/opt/bad\xfe name");
    EXPECT_EQ(install_manifest_to_json(manifest).error().message,
              "path contains invalid UTF-8 characters");
}

TEST(InstallRecord, IdsAreSixteenLowerHexDigitsAndFresh) {
    const InstallManifest a = new_install_manifest(InstallLayout::Portable, "/a");
    // Same layout and folder as the first, so a differing id cannot come from the arguments.
    const InstallManifest b = new_install_manifest(InstallLayout::Portable, "/a");
    EXPECT_TRUE(std::regex_match(a.install_id, std::regex("[0-9a-f]{16}"))) << a.install_id;
    EXPECT_NE(a.install_id, b.install_id);
    EXPECT_EQ(a.version, "0.1.9");
}

TEST(InstallRecord, WritingBesideTheExecutableRegistersIt) {
    InstallTree tree;
    const InstallManifest first = new_install_manifest(InstallLayout::Installed, tree.app);
    ASSERT_TRUE(write_install_record(first));
    // The second write must replace the first in both places, the file and the registration. The
    // file is the JSON form plus a final newline.
    const InstallManifest second = new_install_manifest(InstallLayout::Installed, tree.app);
    ASSERT_TRUE(write_install_record(second));
    EXPECT_EQ(load_install_manifest(), second);
    EXPECT_EQ(read_registration()->install_id, second.install_id);
    EXPECT_EQ(read_text(tree.app + "/install.json"), *install_manifest_to_json(second) + "\n");
}

TEST(InstallRecord, APortableStartWritesARecordOnlyWhenNoneReads) {
    InstallTree tree;
    // This is well-formed JSON, but its layout is unknown, so it counts as no record.
    tree.write("install.json", R"({"install_id": "1", "version": "0", "layout": "odd",
                                   "install_dir": "/x"})");
    ensure_portable_install_record();
    const std::optional<InstallManifest> made = load_install_manifest();
    ASSERT_TRUE(made);
    EXPECT_EQ(made->layout, InstallLayout::Portable);
    EXPECT_EQ(made->install_dir, tree.app);
    // A second start finds a readable record and must leave it, or the installation would change
    // its id.
    ensure_portable_install_record();
    EXPECT_EQ(load_install_manifest()->install_id, made->install_id);

    // Without a known executable path there is no folder for the record, so the path is empty and
    // writing fails.
    override_exe_path_for_tests(std::nullopt);
    EXPECT_FALSE(install_json_path());
    EXPECT_EQ(write_install_record(*made).error().message, "cannot resolve install directory");
}

}  // namespace
}  // namespace tovimar
