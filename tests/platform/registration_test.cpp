/*
 * Registers installations and creates shortcuts inside an InstallTree, then reads the outcome back
 * from the record, the written files and the desktop tools. The record holds one installation
 * entry and a list of created files with their SHA-256 digests. Registering replaces the entry,
 * creating shortcuts fills the list, and removal works through the list but leaves a file whose
 * content has changed. The launch test runs desktop-file-validate and gio, so both must be
 * installed.
 */
#include "platform/registration.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "platform/sha256.h"
#include "support/install_tree.h"
#include "support/scratch_volume.h"
#include "support/temp_dir.h"

namespace tovimar {
namespace {

namespace fs = std::filesystem;
using testing::capture_argv;
using testing::InstallTree;
using testing::read_text;
using testing::run_argv;

TEST(Registration, RegisteringAgainReplacesTheOneEntryAndKeepsTheListedFiles) {
    InstallTree tree;
    ASSERT_TRUE(register_installation({"/opt/one", "00000000000000aa", "0.1.9"}));
    ASSERT_TRUE(create_shortcuts(tree.app, {}));
    // The shortcuts are made between the two registrations so that the list is not empty when the
    // entry is replaced. Starting a fresh record here would lose track of both files, and a later
    // removal would miss them.
    ASSERT_TRUE(register_installation({"/opt/two", "00000000000000bb", "0.1.9"}));
    Result<RegistrationRecord> record = read_registration();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->install_dir, "/opt/two");
    EXPECT_EQ(record->install_id, "00000000000000bb");
    EXPECT_TRUE(record->has_uninstall_entry);
    EXPECT_EQ(record->files.size(), 2u) << "the menu entry and the icon stay listed";
    const std::string text = read_text(*registration_record_path());
    // The command quotes the program path, and the record escapes those quotes once more, so the
    // file itself contains \" around it.
    EXPECT_NE(text.find("\"UninstallString\": \"\\\"/opt/two/tovimar\\\" --uninstall "
                        "--remove-user-data\""),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("/opt/one"), std::string::npos);
}

TEST(Registration, UnregisterLeavesAnotherInstallationsEntry) {
    InstallTree tree;
    ASSERT_TRUE(register_installation({"/opt/other", "00000000000000cc", "0.1.9"}));
    // The entry belongs to /opt/other, so there is nothing to remove for /opt/mine. That counts as
    // success, and the entry stays.
    ASSERT_TRUE(unregister_installation("/opt/mine"));
    EXPECT_EQ(read_registration()->install_dir, "/opt/other");
    ASSERT_TRUE(unregister_installation("/opt/other"));
    Result<RegistrationRecord> record = read_registration();
    EXPECT_EQ(record->install_dir, "");
    EXPECT_EQ(record->install_id, "");
    EXPECT_FALSE(record->has_uninstall_entry);
    EXPECT_TRUE(fs::exists(*registration_record_path())) << "the record file itself stays";
}

TEST(Registration, AFolderThatIsNotUtf8CannotBeRegistered) {
    InstallTree tree;
    // The byte 0xff cannot occur in UTF-8, yet Linux allows it in a file name, so such a folder
    // can exist. Both calls must refuse it with the same message.
    const std::string folder = "/opt/bad\xff";
    EXPECT_EQ(register_installation({folder, "00000000000000dd", "0.1.9"}).error().message,
              "path contains invalid UTF-8 characters");
    EXPECT_EQ(create_shortcuts(folder, {}).error().message,
              "path contains invalid UTF-8 characters");
}

// A program in the installation folder that records the path it was started as.
void put_recording_exe(const std::string& folder, const std::string& record) {
    fs::create_directories(folder);
    // The script puts the record path between single quotes, so that path must not contain one.
    // Callers keep it outside the folder with the awkward name.
    const std::string exe = folder + "/tovimar";
    std::FILE* file = std::fopen(exe.c_str(), "w");
    // Renamed into place, so a waiter never reads the file before the path is in it.
    std::fprintf(file, "#!/bin/sh\nprintf '%%s' \"$0\" > '%s.part' && mv '%s.part' '%s'\n",
                 record.c_str(), record.c_str(), record.c_str());
    // The file is closed before anyone starts it, because Linux can refuse to run a program that
    // is still open for writing.
    std::fclose(file);
    ::chmod(exe.c_str(), 0755);
}

TEST(Registration, EntriesValidateAndLaunchTheExecutableForAwkwardFolderNames) {
    // These names hold characters with a meaning in a desktop entry's Exec line: blanks, quotes,
    // "$", backslash, backtick and "%". Unescaped, "%f" would be taken as a field code and not as
    // part of the path.
    for (const std::string name :
         {"with blank", "it's", "say \"hi\"", "cost $HOME", "back\\slash", "100%", "a`b` $(c) %f"}) {
        SCOPED_TRACE(name);
        InstallTree tree;
        // The desktop entry is written only if this folder exists, so it has to be made before the
        // shortcuts.
        fs::create_directories(tree.home.root / "home/Desktop");
        const std::string folder = tree.home.root / name;
        const std::string record = tree.home.root / "launched";
        put_recording_exe(folder, record);
        ASSERT_TRUE(create_shortcuts(folder, {}));

        for (const std::string& entry : {tree.menu_entry(), tree.desktop_entry()}) {
            // The validator is silent when it has no complaint. Comparing its output first puts
            // its own words into the failure message.
            EXPECT_EQ(capture_argv({"desktop-file-validate", entry}), "");
            EXPECT_EQ(run_argv({"desktop-file-validate", entry}), 0);
            struct stat st {};
            ASSERT_EQ(::stat(entry.c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 0777, 0755u);
        }
        // GLib checks that the program exists before it expands "%%", so it cannot load an
        // entry whose program path holds "%"; the entry is still the one the rules ask for.
        if (name.find('%') != std::string::npos) continue;
        ASSERT_EQ(run_argv({"gio", "launch", tree.menu_entry()}), 0);
        // gio can return before the program has run, hence the wait. The script records $0, so
        // this compares the path after all unquoting.
        EXPECT_EQ(testing::wait_for_file(record), folder + "/tovimar");
    }
}

TEST(Registration, IconAndFolderOfferAreInPlaceAndListed) {
    InstallTree tree;
    ASSERT_TRUE(create_shortcuts(tree.app, {}));
    EXPECT_NE(read_text(tree.icon()).find("<svg"), std::string::npos);
    EXPECT_FALSE(fs::exists(tree.desktop_entry())) << "no desktop folder, no desktop entry";
    // The cache lists which programs can open a type, while mimeapps.list holds the user's chosen
    // defaults. The program must appear in the first without touching the second.
    const std::string cache = read_text(tree.home.root / "data/applications/mimeinfo.cache");
    EXPECT_NE(cache.find("inode/directory=tovimar.desktop;"), std::string::npos) << cache;
    EXPECT_FALSE(fs::exists(tree.home.root / "config/mimeapps.list")) << "never made the default";

    Result<RegistrationRecord> record = read_registration();
    ASSERT_TRUE(record);
    ASSERT_EQ(record->files.size(), 2u);
    for (const RegisteredFile& file : record->files) {
        // The recorded digest must match the file on disk from the start, or removal would take an
        // untouched file for an edited one.
        EXPECT_EQ(sha256_of_file(file.path).value(), file.sha256) << file.path;
    }
}

TEST(Registration, RemovingTakesOnlyUnchangedFiles) {
    InstallTree tree;
    fs::create_directories(tree.home.root / "home/Desktop");
    ASSERT_TRUE(create_shortcuts(tree.app, {}));
    // Overwriting the desktop entry makes its digest differ from the recorded one. Removal leaves
    // the file but still drops it from the list, so a later removal will not look at it again.
    tree.home.root.write("home/Desktop/tovimar.desktop", "[Desktop Entry]\n# mine now\n");
    ASSERT_TRUE(remove_registered_files({}));
    EXPECT_FALSE(fs::exists(tree.menu_entry()));
    EXPECT_FALSE(fs::exists(tree.icon()));
    EXPECT_EQ(read_text(tree.desktop_entry()), "[Desktop Entry]\n# mine now\n");
    EXPECT_TRUE(read_registration()->files.empty());
    const std::string cache = read_text(tree.home.root / "data/applications/mimeinfo.cache");
    EXPECT_EQ(cache.find("tovimar.desktop"), std::string::npos) << cache;
}

TEST(Sha256, KnownDigests) {
    EXPECT_EQ(sha256_hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    testing::TempDir dir;
    const std::string file = dir.write("abc", "abc");
    EXPECT_EQ(sha256_of_file(file).value(),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // Linux lets a folder be opened for reading and fails only at the read, so the error has to be
    // noticed there too.
    EXPECT_FALSE(sha256_of_file(dir.path()));
}

}  // namespace
}  // namespace tovimar
