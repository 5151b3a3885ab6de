/*
 * Builds small icon themes on disk and checks which file IconThemeResolver picks for a name and a
 * size, and which icon names icon_names_for_path proposes for a path. ThemeFixture writes the
 * index files and one-byte icons; the tests then compare full paths, so both the chosen theme and
 * the chosen size folder are visible. The lookup goes from the named theme through its parents to
 * hicolor and last to the pixmaps folder. One test uses the themes installed on the machine and is
 * skipped when Adwaita is absent.
 */
#include "platform/icon_theme.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace tovimar {
namespace {

using testing::TempDir;

// A base folder with a small theme "Fixture" (three kinds of size folders, inheriting "Parent"),
// its parent, a "hicolor" and a pixmaps folder.
struct ThemeFixture {
    TempDir dir;
    // base and pixmaps are built from dir, and members are initialised in the order of
    // declaration, so dir has to stay first.
    std::string base = dir / "icons";
    std::string pixmaps = dir / "pixmaps";

    ThemeFixture() {
        // Size 32 with Threshold=4 covers 28 to 36, and the scalable folder covers 48 to 256. That
        // leaves gaps from 17 to 27 and from 37 to 47, where no scale-1 folder fits exactly.
        dir.write(
            "icons/Fixture/index.theme",
            "[Icon Theme]\nName=Fixture\nInherits=Parent\n"
            "Directories=16x16/mimetypes,32x32/mimetypes,scalable/mimetypes,16x16@2/places\n\n"
            "[16x16/mimetypes]\nSize=16\nType=Fixed\n\n"
            "# a comment\n[32x32/mimetypes]\nSize=32\nType=Threshold\nThreshold=4\n\n"
            "[scalable/mimetypes]\nSize=64\nMinSize=48\nMaxSize=256\nType=Scalable\n\n"
            "[16x16@2/places]\nSize=16\nScale=2\nType=Fixed\n");
        // The set is uneven on purpose of the cases below: only-small has a single size, both has
        // two formats in one folder, and folder.png lies only in the scale-2 folder.
        for (const char* file : {"16x16/mimetypes/text-plain.png", "32x32/mimetypes/text-plain.png",
                                 "scalable/mimetypes/text-plain.svg",
                                 "16x16/mimetypes/only-small.png", "16x16/mimetypes/both.svg",
                                 "16x16/mimetypes/both.png", "16x16@2/places/folder.png"}) {
            dir.write(std::string("icons/Fixture/") + file, "x");
        }
        // Parent inherits Fixture again, which closes a loop that the resolver has to leave.
        dir.write("icons/Parent/index.theme",
                  "[Icon Theme]\nName=Parent\nInherits=Fixture\nDirectories=48x48/apps\n\n"
                  "[48x48/apps]\nSize=48\n");
        dir.write("icons/Parent/48x48/apps/editor.png", "x");
        dir.write("icons/hicolor/index.theme",
                  "[Icon Theme]\nName=Hicolor\nDirectories=22x22/places\n\n"
                  "[22x22/places]\nSize=22\nType=Fixed\n");
        dir.write("icons/hicolor/22x22/places/folder.png", "x");
        dir.write("pixmaps/legacy.xpm", "x");
    }

    std::string in_theme(const std::string& relative) const { return base + "/" + relative; }
};

TEST(IconTheme, SizesMatchExactlyElseTheClosestFolder) {
    ThemeFixture f;
    const IconThemeResolver theme("Fixture", {f.base}, f.pixmaps);
    EXPECT_EQ(theme.theme(), "Fixture");
    // 29 and 36 lie inside 28 to 36. 40 fits nowhere: it is 4 above 36 but 8 below 48, so the 32
    // folder is expected. 400 is 144 above the scalable maximum and much farther from the others.
    // For only-small at 48 the scalable folder has the right size but not the file, so the 16
    // folder answers.
    const struct {
        const char* name;
        int size;
        std::string expected;
    } cases[] = {
        {"text-plain", 16, f.in_theme("Fixture/16x16/mimetypes/text-plain.png")},
        {"text-plain", 29, f.in_theme("Fixture/32x32/mimetypes/text-plain.png")},  // threshold
        {"text-plain", 36, f.in_theme("Fixture/32x32/mimetypes/text-plain.png")},
        {"text-plain", 128, f.in_theme("Fixture/scalable/mimetypes/text-plain.svg")},
        {"text-plain", 40, f.in_theme("Fixture/32x32/mimetypes/text-plain.png")},  // closest
        {"text-plain", 400, f.in_theme("Fixture/scalable/mimetypes/text-plain.svg")},
        {"only-small", 48, f.in_theme("Fixture/16x16/mimetypes/only-small.png")},
        {"both", 16, f.in_theme("Fixture/16x16/mimetypes/both.png")},  // png before svg
    };
    for (const auto& c : cases) {
        EXPECT_EQ(theme.find(c.name, c.size), c.expected) << c.name << " " << c.size;
    }
}

TEST(IconTheme, ParentsThenHicolorThenPixmaps) {
    ThemeFixture f;
    const IconThemeResolver theme("Fixture", {f.base}, f.pixmaps);
    // Found in the parent (whose own Inherits loops back to Fixture).
    EXPECT_EQ(theme.find("editor", 48), f.in_theme("Parent/48x48/apps/editor.png"));
    // The scale-2 folder never matches a scale-1 request exactly, but is a candidate by distance;
    // hicolor comes only after the whole chain.
    EXPECT_EQ(theme.find("folder", 22), f.in_theme("Fixture/16x16@2/places/folder.png"));
    // No theme has this name, so the answer comes from the last place searched, and with the xpm
    // extension.
    EXPECT_EQ(theme.find("legacy", 16), f.pixmaps + "/legacy.xpm");
    EXPECT_EQ(theme.find("missing", 16), std::nullopt);
    // A name without a result is passed over, and the next one in the list decides.
    EXPECT_EQ(theme.find_first({"missing", "editor"}, 48), theme.find("editor", 48));
}

TEST(IconTheme, UnknownThemeFallsBackAndNamesStayInside) {
    ThemeFixture f;
    const IconThemeResolver theme("NoSuchTheme", {f.base}, f.pixmaps);
    EXPECT_EQ(theme.theme(), "hicolor");  // no Adwaita in this base folder either
    EXPECT_EQ(theme.find("folder", 22), f.in_theme("hicolor/22x22/places/folder.png"));
    const std::string absolute = f.dir.write("own.png", "x");
    // An existing absolute path comes back unchanged; the missing one below gives nothing instead
    // of a path that cannot be opened.
    EXPECT_EQ(theme.find(absolute, 16), absolute);
    EXPECT_EQ(theme.find(f.dir / "gone.png", 16), std::nullopt);
    // A file does exist at hicolor/22x22/places, yet a name that climbs with .. must not lead to
    // it.
    EXPECT_EQ(theme.find("../hicolor/22x22/places/folder", 22), std::nullopt);
    EXPECT_EQ(theme.find("", 16), std::nullopt);
}

TEST(IconTheme, InstalledAdwaitaAndHicolor) {
    const IconThemeResolver theme("Adwaita", {"/usr/share/icons"});
    // The resolver falls back to another theme when the named one is missing, so its own answer
    // tells whether Adwaita is there.
    if (theme.theme() != "Adwaita") GTEST_SKIP() << "adwaita-icon-theme is not installed";
    EXPECT_EQ(theme.find("text-x-generic", 16),
              "/usr/share/icons/Adwaita/16x16/mimetypes/text-x-generic.png");
    EXPECT_EQ(theme.find("folder", 48), "/usr/share/icons/Adwaita/48x48/places/folder.png");
    EXPECT_EQ(theme.find("no-such-icon-anywhere", 16), std::nullopt);
    const IconThemeResolver hicolor("hicolor", {"/usr/share/icons"});
    EXPECT_EQ(hicolor.theme(), "hicolor");
    // Adwaita has this icon, as checked above, so a result here would mean that a search starting
    // at hicolor had gone into a theme outside its chain.
    EXPECT_EQ(hicolor.find("text-x-generic", 16), std::nullopt);
}

TEST(IconTheme, NamesForPaths) {
    TempDir dir;
    const std::string script = dir.write("run-me", "#!/bin/sh\necho hi\n");
    // Files that need their content read are written for real; the others are just paths. An Icon=
    // value is handed on as it stands, so it may be a theme name or an absolute path, and find
    // accepts both.
    const struct {
        std::string path;
        bool is_dir;
        std::string first;
    } cases[] = {
        {dir / "notes.txt", false, "text-plain"},  // missing: by name alone
        {dir / "photo.PNG", false, "image-png"},
        {script, false, "application-x-shellscript"},  // no extension: by content
        {dir / "photos", true, "folder"},
        {dir.write("editor.desktop",
                   "[Desktop Entry]\nType=Application\nExec=ed\nIcon=accessories-text-editor\n"),
         false, "accessories-text-editor"},
        {dir.write("site.desktop", "[Desktop Entry]\nType=Link\nURL=https://x/\nIcon=/pics/site.png\n"),
         false, "/pics/site.png"},
        {dir.write("plain.desktop", "[Desktop Entry]\nType=Link\nURL=https://x/\n"), false,
         "application-x-desktop"},  // no Icon=: its type's icon
    };
    for (const auto& c : cases) {
        const std::vector<std::string> names = icon_names_for_path(c.path, c.is_dir);
        ASSERT_FALSE(names.empty());
        EXPECT_EQ(names.front(), c.first) << c.path;
        // Names run from the most specific to the most general. For files the list ends in
        // text-x-generic, so a theme lacking the exact type still has something to offer; folders
        // are left out of this check.
        if (!c.is_dir) {
            EXPECT_EQ(names.back(), "text-x-generic") << c.path;
        }
    }
    EXPECT_EQ(icon_names_for_path(dir / "photo.png", false),
              (std::vector<std::string>{"image-png", "image-x-generic", "text-x-generic"}));
}

}  // namespace
}  // namespace tovimar
