#pragma once
// Trees for the dock's tests, written compactly, and their shape as text: "g1-(s1)" is a closed
// group g1 holding s1, "g2(…)" an open one.

#include <filesystem>
#include <fstream>
#include <string>

#include "data/app_settings.h"
#include "data/data_paths.h"
#include "left_dock/left_dock_model.h"
#include "support/temp_data_dir.h"
#include "support/temp_dir.h"

namespace tovimar::testing {

inline SidebarNode shortcut(const std::string& id, const std::string& path = "/nowhere",
                            bool is_dir = false) {
    SidebarNode node;
    node.kind = SidebarNode::Kind::Shortcut;
    node.id = id;
    node.name = id;
    node.path = path;
    node.is_dir = is_dir;
    return node;
}

inline SidebarNode group(const std::string& id, SidebarNodes children, bool expanded = true) {
    SidebarNode node;
    node.kind = SidebarNode::Kind::Group;
    node.id = id;
    node.name = id;
    node.expanded = expanded;
    node.children = std::move(children);
    return node;
}

inline std::string shape(const SidebarNodes& nodes) {
    std::string out;
    for (const SidebarNode& node : nodes) {
        if (!out.empty()) out += ' ';
        out += node.id;
        if (node.is_group()) out += (node.expanded ? "(" : "-(") + shape(node.children) + ")";
    }
    return out;
}

// Replaces app-settings.json whole, as a text editor would.
inline void write_settings_text(const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(app_settings_path()).parent_path());
    std::ofstream(app_settings_path(), std::ios::trunc) << text;
}

inline void write_trees(const SidebarNodes& places, const SidebarNodes& apps) {
    AppSettings settings;
    settings.places_tree = places;
    settings.apps_tree = apps;
    write_settings_text(app_settings_json_text(settings));
}

}  // namespace tovimar::testing
