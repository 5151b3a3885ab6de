/*
 * Translates between the values kept in `AppSettings` and the item positions of the segmented
 * controls, and gives each control its name and labels. `segment_spec` supplies the texts,
 * `segment_index` turns a stored value into the item to show, and `write_segment` turns a chosen
 * item back into a value. The label and value tables run in parallel, so an item's position must
 * mean the same thing in the labels, in the read and in the write. Reading tolerates unknown
 * stored text by showing a fixed item. Nothing is saved or applied here; that is left to the
 * caller.
 */
#include "settings/settings_segments.h"

#include <array>

#include "data/app_settings.h"

namespace tovimar {
namespace {

using Labels = std::span<const std::string_view>;

// The order is fixed by code further down: `segment_index` returns 2 for following the system, and
// `write_segment` tests for the same 2.
constexpr std::array<std::string_view, 3> kModeLabels{"Light", "Dark", "Follow system"};
constexpr std::array<std::string_view, 2> kTabStyleLabels{"Segmented", "Underline"};
constexpr std::array<std::string_view, 3> kDensityLabels{"Compact", "Default", "Comfortable"};
constexpr std::array<std::string_view, 3> kStrokeLabels{"Thin", "Regular", "Bold"};
constexpr std::array<std::string_view, 2> kCapLabels{"Rounded", "Sharp"};
constexpr std::array<std::string_view, 3> kFolderLabels{"Filled", "Duotone", "Outline"};
constexpr std::array<std::string_view, 2> kFileLabels{"Band", "Dot"};
constexpr std::array<std::string_view, 2> kClickLabels{"Select", "Open"};
constexpr std::array<std::string_view, 2> kDragLabels{"Copy", "Move"};
constexpr std::array<std::string_view, 2> kMiddleLabels{"New tab", "Other pane"};
constexpr std::array<std::string_view, 2> kDeleteLabels{"Recycle", "Ask first"};
constexpr std::array<std::string_view, 2> kPrivilegeLabels{"Standard user", "Administrator"};
constexpr std::array<std::string_view, 2> kProfileLabels{"Windows", "Windows + Yazi"};

// Each width must fall into its own band of `stroke_index`, or a chosen item would show as
// another: 1.25 gives 0, 1.75 gives 1, 2.25 gives 2.
constexpr std::array<float, 3> kStrokes{1.25f, 1.75f, 2.25f};
// These are the stored spellings, not the labels: "Comfortable" is kept as "comfy". Changing one
// makes values stored earlier unknown, and they then show the fallback item.
constexpr std::array<std::string_view, 3> kDensities{"compact", "default", "comfy"};
constexpr std::array<std::string_view, 2> kCaps{"round", "square"};
constexpr std::array<std::string_view, 3> kFolders{"filled", "duotone", "outline"};
constexpr std::array<std::string_view, 2> kBadges{"band", "dot"};
// `segment_index` compares with "other_pane" as a literal of its own, so a new spelling here must
// be repeated there; the same holds for "windows" in `kProfiles`.
constexpr std::array<std::string_view, 2> kMiddle{"new_tab", "other_pane"};
constexpr std::array<std::string_view, 2> kProfiles{"windows", "windows_yazi"};

// The position of `value` in `values`; `fallback` when it is none of them.
template <typename T, size_t N>
uint32_t position(const std::array<T, N>& values, const T& value, uint32_t fallback) {
    for (size_t i = 0; i < N; ++i) {
        if (values[i] == value) return static_cast<uint32_t>(i);
    }
    return fallback;
}

// An index past the end takes the last value: 7 in a table of three reads `values[2]`. `N` must be
// at least 1, since `N - 1` would wrap around for an empty table.
template <typename T, size_t N>
T at(const std::array<T, N>& values, uint32_t index) {
    return values[index < N ? index : N - 1];
}

// Uses bands instead of equality, so a stored width that is none of the three still selects an
// item: 1.5 gives 0, 1.6 gives 1, 2.0 gives 2.
uint32_t stroke_index(float stroke) {
    if (stroke <= 1.5f) return 0;
    return stroke >= 2.0f ? 2 : 1;
}

}  // namespace

// The views and spans point at constants of static storage, so the result may be kept for as long
// as the program runs.
SegmentSpec segment_spec(SettingsSegment segment) {
    using S = SettingsSegment;
    switch (segment) {
        case S::appearance_mode: return {"appearance-mode", kModeLabels};
        case S::ws_tab_style: return {"ws-tab-style", kTabStyleLabels};
        case S::list_density: return {"list-density", kDensityLabels};
        case S::icon_stroke: return {"icon-stroke", kStrokeLabels};
        case S::icon_cap: return {"icon-cap", kCapLabels};
        case S::icon_folder: return {"icon-folder", kFolderLabels};
        case S::icon_file: return {"icon-file", kFileLabels};
        case S::click: return {"click", kClickLabels};
        case S::drag: return {"drag", kDragLabels};
        case S::midclick: return {"midclick", kMiddleLabels};
        case S::delkey: return {"delkey", kDeleteLabels};
        case S::priv: return {"priv", kPrivilegeLabels};
        case S::keys_profile: return {"keys-profile", kProfileLabels};
    }
    // Reached only by a value that is no enumerator; the caller then gets an empty name and no
    // labels.
    return {};
}

uint32_t segment_index(const AppSettings& s, SettingsSegment segment) {
    using S = SettingsSegment;
    switch (segment) {
        // `follow_system` is tested first and hides the stored mode: with it set, "dark" still
        // shows item 2. Without it, any text but "dark" shows as light.
        case S::appearance_mode: return s.follow_system ? 2 : s.appearance == "dark" ? 1 : 0;
        case S::ws_tab_style: return s.workspace_tab_style == WorkspaceTabStyle::Underline ? 1 : 0;
        case S::list_density: return position(kDensities, std::string_view(s.list_density), 1);
        case S::icon_stroke: return stroke_index(s.icon_config.stroke);
        case S::icon_cap: return position(kCaps, std::string_view(s.icon_config.cap), 0);
        case S::icon_folder: return position(kFolders, std::string_view(s.icon_config.folder), 0);
        case S::icon_file: return position(kBadges, std::string_view(s.icon_config.file_badge), 0);
        case S::click: return s.pane_click == PaneClick::Open ? 1 : 0;
        case S::drag: return s.cross_pane_drag == CrossPaneDrag::Move ? 1 : 0;
        case S::midclick: return s.middle_click_folder == "other_pane" ? 1 : 0;
        case S::delkey: return s.delete_ask_first ? 1 : 0;
        case S::priv: return s.run_as_administrator ? 1 : 0;
        // Only the exact text "windows" shows item 0; any other text, even an empty one, shows
        // item 1.
        case S::keys_profile: return s.keys_profile == "windows" ? 0 : 1;
    }
    return 0;
}

void write_segment(AppSettings& s, SettingsSegment segment, uint32_t index) {
    using S = SettingsSegment;
    switch (segment) {
        // Items 0 and 1 both merely clear the flag. `appearance` keeps its old text, so
        // `segment_index` goes on showing the former mode until the caller has set the new one.
        case S::appearance_mode: s.follow_system = index == 2; break;
        // The two-way choices stored as enums or flags test for 1, so an index out of range acts
        // like item 0, whereas the table-backed ones clamp to their last item.
        case S::ws_tab_style:
            s.workspace_tab_style =
                index == 1 ? WorkspaceTabStyle::Underline : WorkspaceTabStyle::Segmented;
            break;
        case S::list_density: s.list_density = at(kDensities, index); break;
        case S::icon_stroke: s.icon_config.stroke = at(kStrokes, index); break;
        case S::icon_cap: s.icon_config.cap = at(kCaps, index); break;
        case S::icon_folder: s.icon_config.folder = at(kFolders, index); break;
        case S::icon_file: s.icon_config.file_badge = at(kBadges, index); break;
        case S::click: s.pane_click = index == 1 ? PaneClick::Open : PaneClick::Select; break;
        case S::drag: s.cross_pane_drag = index == 1 ? CrossPaneDrag::Move : CrossPaneDrag::Copy; break;
        case S::midclick: s.middle_click_folder = at(kMiddle, index); break;
        case S::delkey: s.delete_ask_first = index == 1; break;
        case S::priv: s.run_as_administrator = index == 1; break;
        case S::keys_profile: s.keys_profile = at(kProfiles, index); break;
    }
}

}  // namespace tovimar
