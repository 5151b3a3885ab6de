/*
 * Converts the settings record to and from JSON text and controls how its file is loaded and
 * replaced. Both directions walk the same key list in visit_fields: the json_of overloads produce
 * each member's value, and the json_as specialisations below turn words and nested objects back
 * into types. Loading parses strictly, then runs repairs and migrations in a fixed order, writing
 * some results back on the way. Each write first reads the file again, because one that does not
 * parse has to be copied aside before it is replaced.
 */
#include "data/app_settings.h"

#include <algorithm>
#include <array>
#include <utility>

#include "data/clock.h"
#include "data/data_paths.h"
#include "data/font_settings.h"
#include "data/unreadable_copy.h"
#include "platform/fs.h"
#include "platform/paths.h"

namespace tovimar {
namespace {

// Pairs each enumerator with its word in the file. Reader and writer share one table, so they
// cannot disagree; a new enumerator needs a row here, or word_of writes null for it.
template <typename E, size_t N>
using WordTable = std::array<std::pair<E, const char*>, N>;

constexpr WordTable<PaneClick, 2> kPaneClickWords{{
    {PaneClick::Select, "select"},
    {PaneClick::Open, "open"},
}};
constexpr WordTable<CrossPaneDrag, 2> kCrossPaneDragWords{{
    {CrossPaneDrag::Copy, "copy"},
    {CrossPaneDrag::Move, "move"},
}};
constexpr WordTable<WorkspaceTabStyle, 4> kTabStyleWords{{
    {WorkspaceTabStyle::Outline, "outline"},
    {WorkspaceTabStyle::Pill, "pill"},
    {WorkspaceTabStyle::Underline, "underline"},
    {WorkspaceTabStyle::Segmented, "segmented"},
}};

template <typename E, size_t N>
Json word_of(const WordTable<E, N>& words, E value) {
    for (const auto& [e, word] : words) {
        if (e == value) return word;
    }
    return nullptr;
}

// An unknown word is an error unless `fallback` names the value it reads as.
template <typename E, size_t N>
Result<E> word_as(const WordTable<E, N>& words, const Json& value,
                  std::optional<E> fallback = std::nullopt) {
    // The fallback covers unknown words only: a value that does not read as a string is an error
    // even when a fallback is given.
    Result<std::string> text = json_as<std::string>(value);
    if (!text) return text.error();
    for (const auto& [e, word] : words) {
        if (*text == word) return e;
    }
    if (fallback) return *fallback;
    return Error{"unknown variant \"" + *text + "\""};
}

// Pass a std::string here, not a literal: a `const char*` converts to bool more readily than to
// std::string, so it would pick the flag overload and be written as true.
Json json_of(const std::string& text) { return text; }
Json json_of(bool flag) { return flag; }
Json json_of(float number) { return json_float(number); }
Json json_of(PaneClick value) { return word_of(kPaneClickWords, value); }
Json json_of(CrossPaneDrag value) { return word_of(kCrossPaneDragWords, value); }
Json json_of(WorkspaceTabStyle value) { return word_of(kTabStyleWords, value); }

// These keys must match the ones json_as<FloatGeom> requires. Nested objects have no shared key
// list like visit_fields, so both places change together.
Json json_of(const FloatGeom& geom) {
    Json out = Json::object();
    out["x"] = json_float(geom.x);
    out["y"] = json_float(geom.y);
    out["w"] = json_float(geom.w);
    out["h"] = json_float(geom.h);
    return out;
}

template <typename T>
Json json_of(const std::vector<T>& list) {
    Json out = Json::array();
    for (const T& element : list) out.push_back(json_of(element));
    return out;
}

// Calls itself for theme_overrides, whose values are maps again. Keys are added in the map's
// sorted order, not in the order they were first read.
template <typename T>
Json json_of(const std::map<std::string, T>& map) {
    Json out = Json::object();
    for (const auto& [key, value] : map) out[key] = json_of(value);
    return out;
}

template <typename T>
Json json_of(const std::optional<T>& value) {
    return value ? json_of(*value) : Json(nullptr);
}

// The names must stay in step with json_as<IconStyleConfig>, which reads them back.
Json json_of(const IconStyleConfig& icons) {
    Json out = Json::object();
    out["stroke"] = json_float(icons.stroke);
    out["cap"] = icons.cap;
    out["folder"] = icons.folder;
    out["file_badge"] = icons.file_badge;
    out["paths"] = json_of(icons.paths);
    return out;
}

// The one list of keys, in file order, shared by the reader and the writer.
template <typename Settings, typename Visit>
void visit_fields(Settings& s, Visit&& visit) {
    // A new member of AppSettings needs a line here. Without it the member is never written, and
    // its key in a file is put into unknown_members instead of being read. `Settings` is deduced
    // as const for writing and as mutable for parsing.
    visit("appearance", s.appearance);
    visit("language", s.language);
    visit("ui_font_size", s.ui_font_size);
    visit("font_cjk", s.font_cjk);
    visit("font_western", s.font_western);
    visit("font_custom", s.font_custom);
    visit("font_cjk_enabled", s.font_cjk_enabled);
    visit("font_western_enabled", s.font_western_enabled);
    visit("font_custom_enabled", s.font_custom_enabled);
    visit("font_western_follow_cjk", s.font_western_follow_cjk);
    visit("colors", s.colors);
    visit("themes", s.themes);
    visit("active_theme", s.active_theme);
    visit("theme_family", s.theme_family);
    visit("theme_overrides", s.theme_overrides);
    visit("pane_click", s.pane_click);
    visit("cross_pane_drag", s.cross_pane_drag);
    visit("workspace_tab_style", s.workspace_tab_style);
    visit("list_density", s.list_density);
    visit("menu_schemes", s.menu_schemes);
    visit("active_menu_scheme", s.active_menu_scheme);
    visit("use_system_menu", s.use_system_menu);
    visit("run_as_administrator", s.run_as_administrator);
    visit("settings_float", s.settings_float);
    visit("remote_float", s.remote_float);
    visit("places_tree", s.places_tree);
    visit("apps_tree", s.apps_tree);
    visit("middle_click_folder", s.middle_click_folder);
    visit("delete_ask_first", s.delete_ask_first);
    visit("confirm_close_busy", s.confirm_close_busy);
    visit("toast_on_done", s.toast_on_done);
    visit("restore_session", s.restore_session);
    visit("follow_system", s.follow_system);
    visit("keys_profile", s.keys_profile);
    visit("icon_config", s.icon_config);
    visit("pim_companion", s.pim_companion);
    visit("pim_fly_to_target", s.pim_fly_to_target);
    visit("pim_relay", s.pim_relay);
    visit("pim_countdown", s.pim_countdown);
    visit("pim_huffed", s.pim_huffed);
    visit("auto_update", s.auto_update);
}

// What a read of the file found. `settings` holds the file's content only in the Parsed state; in
// the other two it is a default record that must not be taken for stored data.
struct StoredSettings {
    enum class State { Missing, Parsed, Unreadable };
    State state = State::Missing;
    AppSettings settings;
};

StoredSettings read_stored_settings(const std::string& path) {
    Result<std::string> text = read_whole_file(path);
    if (!text) {
        // A read can fail although the file is there. That counts as Unreadable, not Missing, so
        // write_over keeps a copy before replacing it.
        const bool exists = path_exists_no_follow(path);
        return {exists ? StoredSettings::State::Unreadable : StoredSettings::State::Missing, {}};
    }
    Result<AppSettings> parsed = parse_app_settings(*text);
    if (!parsed) return {StoredSettings::State::Unreadable, {}};
    return {StoredSettings::State::Parsed, std::move(parsed).value()};
}

Status write_over(const std::string& path, const StoredSettings& stored,
                  const AppSettings& settings) {
    if (const auto folder = PathRules::parent(path)) {
        if (Status made = create_dirs(*folder); !made) return made;
    }
    // The copy has to come before atomic_write, which replaces the original. A failed copy returns
    // early and leaves the old file in place.
    if (stored.state == StoredSettings::State::Unreadable) {
        Result<std::string> kept =
            keep_unreadable_copy(path, static_cast<int64_t>(unix_time_now()));
        if (!kept) return kept.error();
    }
    return atomic_write(path, app_settings_json_text(settings));
}

// Older versions stored the Chinese names of these three folders for top-level shortcuts.
bool restore_english_shortcut_names(AppSettings& settings) {
    // The first word of a pair is both the folder name looked for in the path and the name put
    // back.
    static const std::array<std::pair<const char*, std::vector<std::string>>, 3> kNames{{
        {"Desktop", {"桌面"}},
        {"Documents", {"文档", "文件", "文件夹"}},
        {"Downloads", {"下载", "下載"}},
    }};
    bool changed = false;
    for (SidebarNodes* tree : {&settings.places_tree, &settings.apps_tree}) {
        for (SidebarNode& node : *tree) {
            // Groups are passed over without descending, so shortcuts inside them keep their
            // names.
            if (node.is_group()) continue;
            const std::string last = PathRules::last_component(node.path);
            for (const auto& [english, stored] : kNames) {
                // Both the path and the stored name must match: a shortcut to `D:\Documents`
                // called "文档" becomes "Documents", while one called "Work" stays as it is.
                if (last == english && std::ranges::find(stored, node.name) != stored.end()) {
                    node.name = english;
                    changed = true;
                }
            }
        }
    }
    return changed;
}

}  // namespace

template <>
Result<PaneClick> json_as<PaneClick>(const Json& value) {
    // There is no fallback, so one unknown word fails the whole parse, and load_app_settings then
    // returns defaults for every setting.
    return word_as(kPaneClickWords, value);
}
template <>
Result<CrossPaneDrag> json_as<CrossPaneDrag>(const Json& value) {
    return word_as(kCrossPaneDragWords, value);
}
template <>
Result<WorkspaceTabStyle> json_as<WorkspaceTabStyle>(const Json& value) {
    // An unknown style costs only this one choice: it reads as Segmented, and the next write
    // stores "segmented" in its place.
    return word_as(kTabStyleWords, value, std::optional(WorkspaceTabStyle::Segmented));
}

template <>
Result<FloatGeom> json_as<FloatGeom>(const Json& value) {
    JsonObjectReader reader(value, "float geometry");
    FloatGeom geom;
    reader.required("x", geom.x);
    reader.required("y", geom.y);
    reader.required("w", geom.w);
    reader.required("h", geom.h);
    if (!reader.ok()) return Error{reader.error()};
    return geom;
}

template <>
Result<IconStyleConfig> json_as<IconStyleConfig>(const Json& value) {
    JsonObjectReader reader(value, "icon_config");
    // Reading starts from the member defaults, so a missing `stroke` stays 1.75. Foreign members
    // in this object are not carried over; unknown_members covers the top level only.
    IconStyleConfig icons;
    reader.optional("stroke", icons.stroke);
    reader.optional("cap", icons.cap);
    reader.optional("folder", icons.folder);
    reader.optional("file_badge", icons.file_badge);
    reader.optional("paths", icons.paths);
    if (!reader.ok()) return Error{reader.error()};
    return icons;
}

AppSettings default_app_settings() { return AppSettings{}; }

std::string app_settings_json_text(const AppSettings& settings) {
    Json out = Json::object();
    visit_fields(settings, [&](const char* key, const auto& field) { out[key] = json_of(field); });
    // Known keys win: a kept member is added only if no field has already written that name.
    for (const auto& [key, value] : settings.unknown_members.items()) {
        if (!out.contains(key)) out[key] = value;
    }
    return dump_json_pretty(out);
}

Result<AppSettings> parse_app_settings(std::string_view text) {
    Result<Json> json = parse_json_strict(text);
    if (!json) return json.error();
    AppSettings settings;
    // The member defaults describe a record that has no file. A file lacking these keys reads
    // differently, so they are reset first; doing it after the visit would wipe the values just
    // read.
    settings.language.clear();
    settings.themes.clear();
    settings.active_theme.reset();
    settings.menu_schemes.clear();
    // With no font switches in the file, the Latin and custom fonts are both on here, and
    // normalize_font_settings later turns the custom one off. If the file turns the Latin font
    // off, the custom font stays on.
    settings.font_custom_enabled = true;
    JsonObjectReader reader(*json, "app-settings.json");
    std::vector<std::string_view> known;
    // Collecting the names during the same visit keeps `known` equal to what was actually asked
    // for.
    visit_fields(settings, [&](const char* key, auto& field) {
        reader.optional(key, field);
        known.emplace_back(key);
    });
    if (!reader.ok()) return Error{reader.error()};
    for (const auto& [key, value] : json->items()) {
        if (std::ranges::find(known, key) == known.end()) settings.unknown_members[key] = value;
    }
    return settings;
}

AppSettings load_app_settings() {
    const std::string path = app_settings_path();
    StoredSettings stored = read_stored_settings(path);
    if (stored.state != StoredSettings::State::Parsed) return default_app_settings();
    AppSettings settings = std::move(stored.settings);

    restore_builtin_theme_names(settings);
    bool repaired = repair_menu_schemes_on_load(settings);
    // `|=` does not short-circuit, so the names are restored even when the menu repair has already
    // reported a change.
    repaired |= restore_english_shortcut_names(settings);
    // This must not be save_app_settings, which would take the trees from the file and bring the
    // old shortcut names back. A failed write is ignored; the repaired record is still used.
    if (repaired) (void)write_app_settings(settings);

    // This change triggers no write of its own and reaches the disk only with a later one.
    if (settings.active_menu_scheme == "system" && !settings.use_system_menu) {
        settings.active_menu_scheme = "custom-default";
    }
    const bool themes_reset = reset_builtin_and_active_theme(settings);
    if (migrate_selection_color_kami(settings)) (void)save_app_settings(settings);
    // The result is stored before the test, so the migration runs even when themes_reset is true,
    // and one write covers both.
    const bool selection_migrated = migrate_selection_color_default(settings);
    if (selection_migrated || themes_reset) (void)write_app_settings(settings);

    // Runs after the writes above, so it affects only the returned record: a stored size of 30 is
    // returned as 22 but stays 30 in the file until the next save.
    normalize_font_settings(settings);
    return settings;
}

Status write_app_settings(const AppSettings& settings) {
    const std::string path = app_settings_path();
    return write_over(path, read_stored_settings(path), settings);
}

Status save_app_settings(AppSettings& settings) {
    const std::string path = app_settings_path();
    const StoredSettings stored = read_stored_settings(path);
    if (stored.state == StoredSettings::State::Parsed) {
        // The caller's record changes too, so memory and file agree on the trees. If the file is
        // missing or unreadable, the caller's own trees are written.
        settings.places_tree = stored.settings.places_tree;
        settings.apps_tree = stored.settings.apps_tree;
    }
    return write_over(path, stored, settings);
}

}  // namespace tovimar
