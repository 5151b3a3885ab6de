/*
 * Turns the text values of the Yazi configuration into preview settings and pushes view and menu
 * settings to the pane model and the panes. Text that does not parse falls back to a default.
 */
#include "workspace/view_settings.h"

#include <charconv>
#include <cmath>

#include "data/unicode_case.h"
#include "data/utf8.h"
#include "pane/pane_operations.h"

namespace tovimar {
namespace {

template <typename T>
T parse_trimmed(std::string_view text, T fallback) {
    text = trim_white_space(text);
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must fill the whole text: "4" gives 4, while "4px" and an empty text give the
    // fallback.
    if (error != std::errc() || end != text.data() + text.size()) return fallback;
    return value;
}

float parse_limit(std::string_view text, float fallback) {
    const float value = parse_trimmed<float>(text, fallback);
    // from_chars also reads "inf" and "nan" as floats, and neither can serve as a size limit.
    return std::isfinite(value) ? value : fallback;
}

}  // namespace

PreviewSettings preview_settings_from_yazi(const YaziConfig& config) {
    const std::string_view wrap = trim_white_space(config.wrap);
    return PreviewSettings{
        .wrap = to_lower_ascii(wrap) == "yes" || wrap == "true",
        .tab_size = parse_trimmed<unsigned>(config.tab_size, 2),
        .max_width = parse_limit(config.max_width, 600.0f),
        .max_height = parse_limit(config.max_height, 900.0f),
    };
}

void apply_view_settings(WorkspaceState& state) {
    if (state.pane_selection) {
        state.pane_selection->set_preview_settings(preview_settings_from_yazi(state.yazi_config));
    }
    // The pane model above is served even when there is no centre area yet.
    if (!state.center_shell) return;
    for (const PanePtr& pane : state.center_shell->pane_entities_in_tree_order()) {
        apply_view_settings_to_pane(*pane, state.yazi_config);
    }
}

void follow_menu_settings(WorkspaceState& state) {
    if (!state.center_shell) return;
    for (const auto& [id, pane] : state.center_shell->panes) {
        apply_menu_settings(*pane, state.current_settings);
    }
}

}  // namespace tovimar
