#pragma once
// The segmented controls of the settings pages: their names, item labels, the item a stored
// value shows and the value an item stores.

#include <cstdint>
#include <span>
#include <string_view>

namespace tovimar {

struct AppSettings;

enum class SettingsSegment : uint8_t {
    appearance_mode,  // light, dark, follow the system
    ws_tab_style,
    list_density,
    icon_stroke,
    icon_cap,
    icon_folder,
    icon_file,
    click,
    drag,
    midclick,
    delkey,
    priv,
    keys_profile,
};

struct SegmentSpec {
    std::string_view name;                     // the control is "seg-{name}"
    std::span<const std::string_view> labels;  // English keys, in item order
};

SegmentSpec segment_spec(SettingsSegment segment);

// The item the control shows for what `settings` hold.
uint32_t segment_index(const AppSettings& settings, SettingsSegment segment);

// Stores the value of item `index`. The colour mode stores only `follow_system` here: its mode
// goes through the theme (see `choose_settings_segment`).
void write_segment(AppSettings& settings, SettingsSegment segment, uint32_t index);

}  // namespace tovimar
