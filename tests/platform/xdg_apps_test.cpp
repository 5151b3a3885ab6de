/*
 * Drives the desktop-entry, MIME default and open-with code against small folder trees that the
 * tests write themselves. XdgAppsHome points HOME and the XDG variables into a temp folder, and
 * its entry() writes the desktop files that the lookups then find through those variables. The
 * fixture must therefore exist before a lookup runs. Two tests also call desktop-file-validate or
 * gio and are skipped where the tools they need are not installed.
 */
#include "platform/xdg_apps.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/process.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace tovimar {
namespace {

using testing::ScopedEnv;
using testing::TempDir;

// HOME and every XDG folder inside one temp folder; the system data dirs stay readable for the
// MIME database, but no mimeapps.list or desktop entry of the machine is consulted first.
struct XdgAppsHome {
    TempDir root;
    // Declared after root, so it is destroyed first, while the folder that the variables name is
    // still held.
    ScopedEnv env;
    XdgAppsHome() {
        // The home folders and the temp folders come before /usr/share, so an entry written by a
        // test wins over one of the same id on the machine. With XDG_CURRENT_DESKTOP unset, no
        // desktop-specific mimeapps.list takes part until a test sets the variable.
        env.set("HOME", root / "home")
            .set("XDG_CONFIG_HOME", root / "config")
            .set("XDG_CONFIG_DIRS", root / "etc-xdg")
            .set("XDG_DATA_HOME", root / "data")
            .set("XDG_DATA_DIRS", root / "share" + ":/usr/share")
            .set("XDG_CURRENT_DESKTOP", std::nullopt);
    }
    // `where` is a folder below root, such as "data" for XDG_DATA_HOME or "share" for
    // XDG_DATA_DIRS. The group header and Type are put in front, so body starts directly with
    // further keys; a file of another Type has to be written through root.write.
    void entry(const std::string& where, const std::string& id, const std::string& body) const {
        root.write(where + "/applications/" + id, "[Desktop Entry]\nType=Application\n" + body);
    }
};

// Keeps the order in which the entries are listed, so comparing the result with a vector also
// checks the sorting by name.
std::vector<std::string> names() {
    std::vector<std::string> shown;
    for (const DesktopEntry& entry : list_application_entries()) shown.push_back(entry.name);
    return shown;
}

// Fills the fields that other codes draw on: %c gives the name, %i the icon and %k the file path.
DesktopEntry with_exec(const std::string& exec) {
    DesktopEntry entry;
    entry.exec = exec;
    entry.name = "Viewer";
    entry.icon = "viewer-icon";
    entry.file_path = "/apps/viewer.desktop";
    return entry;
}

TEST(XdgAppsExec, FieldCodesBecomeArguments) {
    using Args = std::vector<std::string>;
    const Args one = {"/tmp/a b"};
    const Args two = {"/tmp/a b", "/tmp/c#d"};
    // A path replaces its code after the command is split, so "/tmp/a b" stays one argument
    // despite the blank. %F and %U give one argument per file, %i gives two, and a code with
    // nothing to insert leaves no empty argument behind. In the sh case the backslashes before the
    // quotes and the dollar sign go, but $1 and $HOME stay as text because no shell runs here. A
    // command without a file code does not get the file appended.
    const struct {
        std::string exec;
        Args files;
        Args expected;
    } cases[] = {
        {"\"/opt/my app/run\" %f", one, {"/opt/my app/run", "/tmp/a b"}},
        {"app --open=%u 100%%", one, {"app", "--open=file:///tmp/a%20b", "100%"}},
        {"app %F --end", two, {"app", "/tmp/a b", "/tmp/c#d", "--end"}},
        {"app %U", two, {"app", "file:///tmp/a%20b", "file:///tmp/c%23d"}},
        {"app %i %c %k", one, {"app", "--icon", "viewer-icon", "Viewer", "/apps/viewer.desktop"}},
        {"app %d %m -x %f", {}, {"app", "-x"}},
        {"sh -c \"echo \\\"$1\\\" \\$HOME\" x %f",
         one,
         {"sh", "-c", "echo \"$1\" $HOME", "x", "/tmp/a b"}},
        {"  spaced\targs  ", one, {"spaced", "args"}},
    };
    for (const auto& c : cases) {
        const auto argv = expand_exec(with_exec(c.exec), c.files);
        // Stops here on failure, because the next line dereferences the result.
        ASSERT_TRUE(argv) << c.exec << ": " << argv.error().message;
        EXPECT_EQ(*argv, c.expected) << c.exec;
    }
    // An unclosed quote and a command without a single word are errors, not an empty argument
    // list.
    for (const char* bad : {"app \"unterminated", "", "   "}) {
        EXPECT_FALSE(expand_exec(with_exec(bad), one)) << bad;
    }
}

TEST(XdgAppsEntries, ParsedFromTheDesktopEntryGroupWithEscapes) {
    // The text also holds lines that must not leak into the result: a comment, a translated
    // Name[de] and the Exec of a second group, which would otherwise overwrite the main one.
    const auto entry = parse_desktop_entry(
        "# comment\n[Desktop Entry]\nType=Application\nName=My\\sEditor\nName[de]=Mein\n"
        "Exec=\"/opt/ed\\\\\\\\it\" %f\nMimeType=text/plain;text/x-csrc;\nTerminal=true\n"
        "Path=/work\n[Desktop Action new]\nExec=other\n");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->name, "My Editor");
    // The backslashes are unescaped twice. Reading the value halves the run found in the file, and
    // expand_exec halves the rest inside the quotes, which leaves a single one in the argument
    // below.
    EXPECT_EQ(entry->exec, "\"/opt/ed\\\\it\" %f");
    EXPECT_EQ(*expand_exec(*entry, {"/f"}), (std::vector<std::string>{"/opt/ed\\it", "/f"}));
    EXPECT_EQ(entry->mime_types, (std::vector<std::string>{"text/plain", "text/x-csrc"}));
    EXPECT_TRUE(entry->terminal);
    EXPECT_EQ(entry->working_dir, "/work");
    // A Link is refused even though it has an Exec, and an Application is refused when it has
    // none.
    EXPECT_FALSE(parse_desktop_entry("[Desktop Entry]\nType=Link\nExec=x\n"));
    EXPECT_FALSE(parse_desktop_entry("[Desktop Entry]\nType=Application\n"));
}

TEST(XdgAppsEntries, FirstFolderHoldingAnIdDecides) {
    XdgAppsHome home;
    // XDG_DATA_HOME is searched before XDG_DATA_DIRS. The hidden entry settles the id there, so
    // the usable one of the same id in share is not a fallback.
    home.entry("data", "hidden.desktop", "Exec=a\nHidden=true\n");
    home.entry("share", "hidden.desktop", "Exec=b\n");
    // The TryExec program does not exist, so the entry counts as not installed although its Exec
    // is well formed.
    home.entry("data", "tryexec.desktop", "Exec=c\nTryExec=/nonexistent/prog\n");
    home.entry("share", "ok.desktop", "Exec=d %f\n");
    EXPECT_FALSE(find_desktop_entry("hidden.desktop"));
    EXPECT_FALSE(find_desktop_entry("tryexec.desktop"));
    EXPECT_FALSE(find_desktop_entry("missing.desktop"));
    EXPECT_FALSE(find_desktop_entry("../share/applications/ok.desktop"));
    const auto ok = find_desktop_entry("ok.desktop");
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->id, "ok.desktop");
    EXPECT_EQ(ok->file_path, home.root / "share/applications/ok.desktop");
}

TEST(XdgAppsDefaults, MimeappsChainOrderAndAncestors) {
    XdgAppsHome home;
    // Two desktop names make three files per folder: test-mimeapps.list, gnome-mimeapps.list and
    // the plain one. Indices 0 to 2 are thus the user's config folder, and index 5 is the plain
    // list of XDG_CONFIG_DIRS. The names are lowercased for the file names.
    home.env.set("XDG_CURRENT_DESKTOP", "Test:GNOME");
    const auto chain = mimeapps_list_chain();
    ASSERT_GE(chain.size(), 6u);
    EXPECT_EQ(chain[0], home.root / "config/test-mimeapps.list");
    EXPECT_EQ(chain[1], home.root / "config/gnome-mimeapps.list");
    EXPECT_EQ(chain[2], home.root / "config/mimeapps.list");
    EXPECT_EQ(chain[5], home.root / "etc-xdg/mimeapps.list");

    home.entry("data", "plain.desktop", "Exec=plain %f\n");
    home.entry("data", "desk.desktop", "Exec=desk %f\n");
    home.entry("data", "pdf.desktop", "Exec=pdf %f\n");
    // The first text/plain default is not installed, so the lookup has to go on to the second. For
    // application/pdf the added association names another application than the default, and the
    // default must win.
    home.root.write("config/mimeapps.list",
                    "[Added Associations]\napplication/pdf=plain.desktop;\n"
                    "[Default Applications]\ntext/plain=missing.desktop;plain.desktop;\n"
                    "application/pdf=pdf.desktop\n");
    home.root.write("config/gnome-mimeapps.list",
                    "[Default Applications]\ntext/plain=desk.desktop\n");
    // gnome-mimeapps.list stands before mimeapps.list in the chain, so its default is taken first.
    EXPECT_EQ(default_application_for("text/plain")->id, "desk.desktop");
    EXPECT_EQ(default_application_for("text/x-csrc")->id, "desk.desktop");  // an ancestor's
    EXPECT_EQ(default_application_for("application/pdf")->id, "pdf.desktop");
    // Without a desktop name the gnome file drops out of the chain. The plain list then decides,
    // where missing.desktop is passed over for plain.desktop.
    home.env.set("XDG_CURRENT_DESKTOP", std::nullopt);
    EXPECT_EQ(default_application_for("text/plain")->id, "plain.desktop");
    EXPECT_FALSE(default_application_for("image/png"));
}

std::vector<std::string> handler_ids(const std::vector<OpenWithHandler>& handlers) {
    std::vector<std::string> ids;
    for (const auto& handler : handlers) ids.push_back(handler.id);
    return ids;
}

bool holds(const std::vector<std::string>& ids, const std::string& id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// The applications of the open-with test: default, plain, added, removed, hidden, not installed
// and for another type.
const std::pair<const char*, const char*> kHandlerEntries[] = {
    {"zed.desktop", "Name=Zed\\sEditor\nExec=zed %f\nMimeType=text/plain;\nIcon=zed\n"},
    {"alpha.desktop", "Name=Alpha\nExec=alpha %f\nMimeType=text/plain;\n"},
    {"added.desktop", "Name=Added\nExec=added %f\n"},
    {"removed.desktop", "Name=Removed\nExec=removed %f\nMimeType=text/plain;\n"},
    {"hidden.desktop", "Name=Hidden\nExec=h %f\nMimeType=text/plain;\nHidden=true\n"},
    {"gone.desktop", "Name=Gone\nExec=g %f\nMimeType=text/plain;\nTryExec=/nonexistent/g\n"},
    {"images.desktop", "Name=Images\nExec=i %f\nMimeType=image/png;\n"},
};

// Has an outside validator accept the fixtures, so that the entries which the next test expects to
// be left out are left out for their keys and not for being malformed.
TEST(XdgAppsOpenWith, FixturesAreValidDesktopEntries) {
    const std::optional<std::string> validate = find_on_path("desktop-file-validate");
    if (!validate) GTEST_SKIP() << "desktop-file-utils is not installed";
    XdgAppsHome home;
    for (const auto& [id, body] : kHandlerEntries) {
        home.entry("data", id, body);
        ProcessSpec spec;
        spec.argv = {*validate, home.root / (std::string("data/applications/") + id)};
        const Result<ProcessOutput> ran = run_process(spec);
        // A true result means that the validator ran; its verdict is the exit code, checked next.
        ASSERT_TRUE(ran);
        EXPECT_EQ(ran.value().exit_code, 0) << id << ": " << ran.value().out << ran.value().err;
    }
}

TEST(XdgAppsOpenWith, DefaultFirstAssociationsAddAndRemoveUnusableLeftOut) {
    XdgAppsHome home;
    TempDir files;
    // C source: every text/plain association reaches it through its ancestor.
    const std::string source = files.write("main.c", "int main() {}\n");
    for (const auto& [id, body] : kHandlerEntries) home.entry("data", id, body);
    home.root.write("config/mimeapps.list",
                    "[Added Associations]\ntext/plain=added.desktop;\n"
                    "[Removed Associations]\ntext/plain=removed.desktop;\n"
                    "[Default Applications]\ntext/plain=zed.desktop;\n");

    const std::vector<OpenWithHandler> handlers = list_open_with_handlers(source);
    ASSERT_FALSE(handlers.empty());
    // The display name has its \s turned into a blank, and the last member marks the default.
    EXPECT_EQ(handlers.front(), (OpenWithHandler{"Zed Editor", "zed.desktop", "zed", true}));
    const std::vector<std::string> ids = handler_ids(handlers);
    // alpha.desktop gets in by its own MimeType, while added.desktop declares none and gets in
    // through Added Associations alone.
    for (const char* id : {"alpha.desktop", "added.desktop"}) EXPECT_TRUE(holds(ids, id)) << id;
    // Four different reasons to stay out: a Removed Associations line, Hidden=true, a TryExec
    // program that does not exist, and a MimeType that does not fit the file.
    for (const char* id : {"removed.desktop", "hidden.desktop", "gone.desktop", "images.desktop"}) {
        EXPECT_FALSE(holds(ids, id)) << id;
    }
    // zed.desktop is found twice, as the default and by its own MimeType, but must be listed once.
    EXPECT_EQ(std::count(ids.begin(), ids.end(), "zed.desktop"), 1);
    // Index 0 is the default and stands outside the name order, so the first pair compared is 1
    // and 2.
    for (size_t i = 2; i < handlers.size(); ++i) {
        EXPECT_LE(handlers[i - 1].name, handlers[i].name);  // the others by name
        EXPECT_FALSE(handlers[i].is_default);
    }

    // Neither name has an extension, and the list stays empty although text/plain has a default
    // here.
    EXPECT_TRUE(list_open_with_handlers(files.write("README", "plain words")).empty());
    EXPECT_TRUE(list_open_with_handlers(files.write("trailing.", "x")).empty());
}

// The ids `gio mime` registers for the type, sorted; none when gio does not know the type.
std::optional<std::vector<std::string>> gio_registered_ids(const std::string& gio,
                                                           const std::string& type) {
    ProcessSpec spec;
    spec.argv = {gio, "mime", type};
    const Result<ProcessOutput> ran = run_process(spec);
    // A tool that cannot run and a type that gio rejects look the same to the caller, which skips
    // both.
    if (!ran || ran.value().exit_code != 0) return std::nullopt;
    std::vector<std::string> ids;
    bool registered = false;
    std::istringstream lines(ran.value().out);
    for (std::string line; std::getline(lines, line);) {
        // A line without a tab is a heading and switches collecting on or off; the ids are the
        // tab-indented lines below it. Sections under other headings are thereby ignored, and
        // substr(1) drops the tab.
        if (!line.starts_with('\t')) registered = line.starts_with("Registered applications");
        else if (registered) ids.push_back(line.substr(1));
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Entries that declare an alias (image/x-icon, image/pdf, application/x-zip-compressed), a parent
// type (text/plain, application/xml, application/zip) or the type itself, beside the system's.
TEST(XdgAppsOpenWith, HandlersOfTwentyTypesAreThoseGioMimeRegisters) {
    const std::optional<std::string> gio = find_on_path("gio");
    if (!gio) GTEST_SKIP() << "gio is not installed";
    // GLib finds a folder's types through its mimeinfo.cache, and only entries whose program runs.
    const std::optional<std::string> index = find_on_path("update-desktop-database");
    if (!index) GTEST_SKIP() << "desktop-file-utils is not installed";
    XdgAppsHome home;
    const std::pair<const char*, const char*> entries[] = {
        {"icons.desktop", "image/x-icon;"},
        {"papers.desktop", "image/pdf;"},
        {"zips.desktop", "application/x-zip-compressed;"},
        {"notes.desktop", "text/plain;"},
        {"markup.desktop", "application/xml;"},
        {"boxes.desktop", "application/zip;"},
        {"pictures.desktop", "image/png;image/jpeg;image/targa;"},
    };
    for (const auto& [id, types] : entries) {
        // cat serves as a program that can be expected to run, as GLib would leave out an entry
        // whose program is absent.
        home.entry("data", id, std::string("Name=") + id + "\nExec=cat %f\nMimeType=" + types + "\n");
    }
    ProcessSpec indexing;
    // The cache has to be built after the entries are written and before gio is asked, or gio
    // would not find them by type.
    indexing.argv = {*index, home.root / "data/applications"};
    ASSERT_TRUE(run_process(indexing));
    const char* types[] = {
        "image/vnd.microsoft.icon", "image/x-icon",        "image/x-tga",
        "application/pdf",          "text/plain",          "text/x-python",
        "text/x-csrc",              "application/x-shellscript", "image/png",
        "image/jpeg",               "image/svg+xml",       "application/xml",
        "application/json",         "text/html",           "text/markdown",
        "application/x-pkcs12",     "application/pkix-cert", "image/bmp",
        "application/zip",          "application/epub+zip",
    };
    int compared = 0;
    for (const char* type : types) {
        const std::optional<std::vector<std::string>> expected = gio_registered_ids(*gio, type);
        if (!expected) continue;
        ++compared;
        // Both sides are sorted, so this compares which handlers there are and not their order.
        std::vector<std::string> ids = handler_ids(list_type_handlers(type));
        std::sort(ids.begin(), ids.end());
        EXPECT_EQ(ids, *expected) << type;
    }
    // Fails if gio knew none of the types, since the loop would then pass without comparing
    // anything.
    EXPECT_GT(compared, 0);
}

TEST(XdgAppsOpenWith, EveryUsableApplicationByName) {
    XdgAppsHome home;
    // Takes /usr/share out of the search, so the machine's own applications do not appear and the
    // whole list can be compared.
    home.env.set("XDG_DATA_DIRS", home.root / "share");
    home.entry("data", "b.desktop", "Name=Bravo\nExec=b\n");
    // Has the same id as the entry in data, which is searched first, so Bravo appears and this
    // name does not.
    home.entry("share", "b.desktop", "Name=Shadowed\nExec=b2\n");
    home.entry("share", "a.desktop", "Name=Alpha\nExec=a\n");
    home.entry("share", "quiet.desktop", "Name=Quiet\nExec=q\nNoDisplay=true\n");
    home.entry("share", "hidden.desktop", "Name=Hidden\nExec=h\nHidden=true\n");
    home.root.write("share/applications/link.desktop", "[Desktop Entry]\nType=Link\nURL=x\n");
    EXPECT_EQ(names(), (std::vector<std::string>{"Alpha", "Bravo"}));
}

TEST(XdgAppsOpenWith, TheIndexFollowsAddedRemovedAndNewlyInstalledApplications) {
    XdgAppsHome home;
    home.env.set("XDG_DATA_DIRS", home.root / "share");
    home.entry("data", "a.desktop", "Name=Alpha\nExec=a\n");
    // fresh-tool is not on PATH yet, so Tool is missing from the first lists.
    home.entry("data", "t.desktop", "Name=Tool\nExec=tool\nTryExec=fresh-tool\n");
    // Builds the index before the changes below, so that each later list shows whether the index
    // noticed them.
    warm_application_index();
    EXPECT_EQ(names(), (std::vector<std::string>{"Alpha"}));
    home.entry("data", "b.desktop", "Name=Bravo\nExec=b\n");
    EXPECT_EQ(names(), (std::vector<std::string>{"Alpha", "Bravo"}));
    std::filesystem::remove(home.root / "data/applications/a.desktop");
    EXPECT_EQ(names(), (std::vector<std::string>{"Bravo"}));
    // The TryExec program appears on PATH.
    const std::string tool = home.root.write("bin/fresh-tool", "#!/bin/sh\n");
    // The program must be executable to count as installed.
    ASSERT_EQ(::chmod(tool.c_str(), 0755), 0);
    // No desktop file changes in this step. Tool can appear only if TryExec is looked up again
    // with the new PATH.
    home.env.set("PATH", home.root / "bin" + ":" + std::getenv("PATH"));
    EXPECT_EQ(names(), (std::vector<std::string>{"Bravo", "Tool"}));
}

TEST(XdgAppsOpenWith, TheIndexSeesADesktopFileEditedInPlace) {
    XdgAppsHome home;
    home.env.set("XDG_DATA_DIRS", home.root / "share");
    home.entry("data", "a.desktop", "Name=Alpha\nExec=a\n");
    warm_application_index();
    ASSERT_EQ(names(), (std::vector<std::string>{"Alpha"}));
    const std::string folder = home.root / "data/applications";
    struct stat before {};
    ASSERT_EQ(::stat(folder.c_str(), &before), 0);
    {
        // Truncating rewrites the existing file without adding or removing a name, so the folder's
        // modification time stays. The inner block closes the stream, which puts the content on
        // disk before the checks. The new text is one byte shorter, as Apex replaces Alpha.
        std::ofstream out(folder + "/a.desktop", std::ios::trunc);
        out << "[Desktop Entry]\nType=Application\nName=Apex\nExec=a\n";
    }
    struct stat after {};
    ASSERT_EQ(::stat(folder.c_str(), &after), 0);
    // A precondition of the test: had the folder's time moved, a check of the folder alone would
    // be enough to find the edit.
    ASSERT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);  // the folder did not change
    ASSERT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_EQ(names(), (std::vector<std::string>{"Apex"}));
}

TEST(XdgAppsDefaults, MimeTypeOfFilesByNameAndContent) {
    TempDir dir;
    // The third file has no extension, so its type can come only from the %PDF- at its start.
    const std::pair<std::string, std::string> cases[] = {
        {dir.write("notes.txt", "hello"), "text/plain"},
        {dir.write("page.html", "<html></html>"), "text/html"},
        {dir.write("noext", "%PDF-1.4\n"), "application/pdf"},
        {dir.path(), "inode/directory"},
    };
    for (const auto& [path, type] : cases) EXPECT_EQ(mime_type_of_file(path), type) << path;
}

}  // namespace
}  // namespace tovimar
