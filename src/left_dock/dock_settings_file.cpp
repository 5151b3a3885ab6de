/*
 * Keeps the dock's two trees in the application's settings file. A write first reads the whole
 * record and changes the trees in it, so the rest keeps its stored values, and a file that exists
 * but cannot be read or parsed is left alone. The model remembers the file's modification time
 * after its own saves and at each reload, and a differing time means a change from elsewhere.
 * append_settings_shortcut works on the file without a model, so a dock learns of its shortcut
 * through that check.
 */
#include "left_dock/dock_settings_file.h"

#include <sys/stat.h>

#include "data/app_log.h"
#include "data/app_settings.h"
#include "data/data_paths.h"
#include "left_dock/dock_tree_edits.h"
#include "platform/fs.h"
#include "platform/paths.h"

namespace tovimar {

namespace {

// The record in the file, the defaults when there is none; none when the file does not parse.
std::optional<AppSettings> settings_to_write_over(const std::string& path) {
    Result<std::string> text = read_whole_file(path);
    if (!text) {
        // Defaults stand in for a file that is absent. One that exists but cannot be read gives
        // none, or the defaults would replace its contents.
        if (path_exists_no_follow(path)) return std::nullopt;
        return default_app_settings();
    }
    Result<AppSettings> parsed = parse_app_settings(*text);
    if (!parsed) return std::nullopt;
    return std::move(parsed).value();
}

Status write_settings_file(const std::string& path, const AppSettings& settings) {
    // The write needs the folder to exist, which may not be so at the first save; a failure to
    // make it is returned before anything is written.
    if (const auto folder = PathRules::parent(path)) {
        if (Status made = create_dirs(*folder); !made) return made;
    }
    return atomic_write(path, app_settings_json_text(settings));
}

bool write_settings(const std::string& path, const AppSettings& settings) {
    return static_cast<bool>(write_settings_file(path, settings));
}

// Loads the file for a change of the trees; logs and gives none when it must not be written.
std::optional<AppSettings> settings_for_tree_write(const std::string& path) {
    std::optional<AppSettings> settings = settings_to_write_over(path);
    if (!settings) log_line("dock", "app-settings.json does not parse; the dock's trees were not written");
    return settings;
}

}  // namespace

std::optional<int64_t> settings_file_stamp() {
    struct stat st {};
    if (::stat(app_settings_path().c_str(), &st) != 0) return std::nullopt;
    // Whole nanoseconds, so two writes within one second still differ: 2 s and 5 ns give
    // 2'000'000'005.
    return int64_t{st.st_mtim.tv_sec} * 1'000'000'000 + st.st_mtim.tv_nsec;
}

void save_dock_trees(LeftDockModel& dock) {
    const std::string path = app_settings_path();
    if (std::optional<AppSettings> settings = settings_for_tree_write(path)) {
        settings->places_tree = dock.places_tree;
        settings->apps_tree = dock.apps_tree;
        (void)write_settings(path, *settings);
    }
    // Taken after the write, so that the next check does not see the dock's own save as a change
    // from elsewhere.
    dock.settings_stamp = settings_file_stamp();
}

bool reload_dock_trees(LeftDockModel& dock) {
    // Taken before the read: a write that lands between the two leaves an older stamp here, and
    // the next check loads again. It is also kept when the load fails, so an unparsable file is
    // not tried again until it changes. The trees then stay as they were.
    dock.settings_stamp = settings_file_stamp();
    Result<std::string> text = read_whole_file(app_settings_path());
    if (!text) return false;
    Result<AppSettings> parsed = parse_app_settings(*text);
    if (!parsed) return false;
    dock.places_tree = std::move(parsed->places_tree);
    dock.apps_tree = std::move(parsed->apps_tree);
    notify(dock);
    return true;
}

bool reload_dock_if_settings_changed(LeftDockModel& dock) {
    // A reload replaces the nodes that a rename, press or drag refers to by id. The stamp stays
    // different meanwhile, so a call after it has ended picks the change up.
    if (dock.renaming_id || dock.pressed_id || dock.dragging) return false;
    // Two absent stamps are equal, so a file that is still missing is no change.
    if (settings_file_stamp() == dock.settings_stamp) return false;
    reload_dock_trees(dock);
    return true;
}

void add_dock_group(LeftDockModel& dock, DockTab which) {
    // The model's trees go to the file first, because the reload at the end replaces them with
    // what the file holds.
    save_dock_trees(dock);
    const std::string path = app_settings_path();
    std::optional<AppSettings> settings = settings_for_tree_write(path);
    if (!settings) return;
    SidebarNode group;
    group.kind = SidebarNode::Kind::Group;
    group.id = new_dock_node_id(dock);
    group.name = "New group";
    group.expanded = true;
    // Copied before the group is moved into the tree, since the rename below needs it.
    const std::string id = group.id;
    (which == DockTab::Places ? settings->places_tree : settings->apps_tree).push_back(std::move(group));
    (void)write_settings(path, *settings);
    reload_dock_trees(dock);
    // Follows the reload, which is what brings the new group into the model.
    begin_dock_node_rename(dock, id, "New group");
}

// A file that cannot be used comes back as an error and is not logged here, so the caller has to
// report it, as with a failed write.
Status append_settings_shortcut(DockTab which, SidebarNode shortcut) {
    const std::string path = app_settings_path();
    std::optional<AppSettings> settings = settings_to_write_over(path);
    if (!settings) return Error{"app-settings.json cannot be read as settings"};
    (which == DockTab::Apps ? settings->apps_tree : settings->places_tree)
        .push_back(std::move(shortcut));
    return write_settings_file(path, *settings);
}

}  // namespace tovimar
