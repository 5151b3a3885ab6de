#pragma once
// The one record of user settings and its file `app-settings.json` in Data: 41 keys read in any
// order and written in a fixed one, repairs and migrations on load, and the two ways of saving.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/json_strict.h"
#include "data/menu_schemes.h"
#include "data/named_themes.h"
#include "data/places_tree.h"
#include "platform/result.h"

namespace tovimar {

enum class PaneClick { Select, Open };
enum class CrossPaneDrag { Copy, Move };
enum class WorkspaceTabStyle { Outline, Pill, Underline, Segmented };

// A floating panel inside the main window, in pixels.
struct FloatGeom {
    float x = 0, y = 0, w = 0, h = 0;
    bool operator==(const FloatGeom&) const = default;
};

struct IconStyleConfig {
    float stroke = 1.75f;           // 1.25, 1.75 or 2.25
    std::string cap = "round";      // "round" or "square"
    std::string folder = "filled";  // "filled", "duotone" or "outline"
    std::string file_badge = "band";
    std::map<std::string, std::string> paths;  // kept as stored; nothing reads a meaning into it
    bool operator==(const IconStyleConfig&) const = default;
};

// Theme family id, ":", mode → palette token name → "#rrggbb" or "#rrggbbaa".
using ThemeOverrides = std::map<std::string, std::map<std::string, std::string>>;

// Declaration order is the file's key order.
struct AppSettings {
    std::string appearance = "dark";
    std::string language = "en";
    float ui_font_size = 14.0f;
    std::string font_cjk = "Consolas";
    std::string font_western = "Consolas";
    std::string font_custom = "Geist Mono";
    bool font_cjk_enabled = true;
    bool font_western_enabled = true;
    bool font_custom_enabled = false;
    bool font_western_follow_cjk = false;
    ThemeColors colors = kami_theme_colors();
    std::vector<NamedTheme> themes = builtin_named_themes();
    std::optional<std::string> active_theme = "Kami";
    std::string theme_family = "pure";
    ThemeOverrides theme_overrides;
    PaneClick pane_click = PaneClick::Select;
    CrossPaneDrag cross_pane_drag = CrossPaneDrag::Copy;
    WorkspaceTabStyle workspace_tab_style = WorkspaceTabStyle::Segmented;
    std::string list_density = "default";
    std::vector<MenuScheme> menu_schemes = default_menu_schemes();
    std::string active_menu_scheme = "custom-default";
    bool use_system_menu = false;
    bool run_as_administrator = false;
    std::optional<FloatGeom> settings_float;
    std::optional<FloatGeom> remote_float;
    SidebarNodes places_tree;  // owned by the left dock
    SidebarNodes apps_tree;    // owned by the left dock
    std::string middle_click_folder = "new_tab";
    bool delete_ask_first = false;
    bool confirm_close_busy = true;
    bool toast_on_done = true;
    bool restore_session = true;
    bool follow_system = false;
    std::string keys_profile = "windows_yazi";
    IconStyleConfig icon_config;
    bool pim_companion = false;
    bool pim_fly_to_target = true;
    bool pim_relay = false;
    bool pim_countdown = false;
    bool pim_huffed = false;
    bool auto_update = true;
    // Members this version does not know (a newer one wrote them), in file order; written back
    // after the known keys so a save never drops them.
    Json unknown_members = Json::object();

    bool operator==(const AppSettings&) const = default;
};

AppSettings default_app_settings();

// The file's text: every key in order, absent values as null.
std::string app_settings_json_text(const AppSettings& settings);

// The reading rules: any key order, unknown keys kept aside as they are, missing keys defaulted (a missing
// `language` is "", `themes` and `menu_schemes` empty, `active_theme` none, `font_custom_enabled`
// true). Bad JSON, a repeated key, a wrong type or an unknown click or drag word is an error.
Result<AppSettings> parse_app_settings(std::string_view text);

// Reads the file, repairs and migrates it (writing it back where a repair asks for that) and
// returns the record. A missing or unreadable file gives the defaults and is left untouched.
AppSettings load_app_settings();

// Writes the record as it is. A file there that does not parse is first kept beside it as
// `app-settings.json.unreadable-<UTC stamp>`; when that fails nothing is written.
Status write_app_settings(const AppSettings& settings);

// Takes `places_tree` and `apps_tree` over from the file when it parses (the left dock writes
// them itself), then writes.
Status save_app_settings(AppSettings& settings);

template <>
Result<PaneClick> json_as<PaneClick>(const Json& value);
template <>
Result<CrossPaneDrag> json_as<CrossPaneDrag>(const Json& value);
template <>
Result<WorkspaceTabStyle> json_as<WorkspaceTabStyle>(const Json& value);
template <>
Result<FloatGeom> json_as<FloatGeom>(const Json& value);
template <>
Result<IconStyleConfig> json_as<IconStyleConfig>(const Json& value);

}  // namespace tovimar
