/*
 * Repairs the stored font choices and resolves them to one interface family. The resolver tests
 * the custom font first, so normalization must run before it for the Latin font to win when both
 * are on.
 */
#include "data/font_settings.h"

#include <cmath>

#include "data/app_settings.h"
#include "data/utf8.h"

namespace tovimar {

void normalize_font_settings(AppSettings& settings) {
    settings.ui_font_size = std::fmin(22.0f, std::fmax(14.0f, settings.ui_font_size));
    if (trim_white_space(settings.font_cjk).empty()) settings.font_cjk = "Consolas";
    if (trim_white_space(settings.font_western).empty()) settings.font_western = "Consolas";
    if (trim_white_space(settings.font_custom).empty()) settings.font_custom = "Geist Mono";
    // Both switches can be on after parsing, because a missing `font_custom_enabled` reads as
    // true.
    if (settings.font_western_enabled && settings.font_custom_enabled) {
        settings.font_custom_enabled = false;
    }
}

std::string effective_ui_font_family(const AppSettings& settings) {
    if (settings.font_custom_enabled) return settings.font_custom;
    if (!settings.font_western_enabled) return "Consolas";
    if (settings.font_western_follow_cjk && settings.font_cjk_enabled) return settings.font_cjk;
    return settings.font_western;
}

}  // namespace tovimar
