#include "workspace/start_rules.h"

#include <charconv>
#include <cmath>

#include "data/translation.h"

namespace tovimar {
namespace {

bool names_a_mode(std::string_view text) { return text == "dark" || text == "light"; }

template <typename T>
T parse_whole(std::string_view text, T fallback) {
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return fallback;
    return value;
}

float parse_number(std::string_view text, float fallback) {
    const float value = parse_whole<float>(text, fallback);
    return std::isfinite(value) ? value : fallback;
}

}  // namespace

std::string start_theme_mode(bool kit_dark, std::string_view appearance) {
    if (names_a_mode(appearance)) return std::string(appearance);
    return kit_dark ? "dark" : "light";
}

std::optional<std::string> theme_mode_from_session(std::string_view appearance,
                                                   const std::optional<std::string>& saved) {
    if (names_a_mode(appearance) || !saved || !names_a_mode(*saved)) return std::nullopt;
    return saved;
}

std::optional<std::string> relocation_notice(const char* old_dir) {
    if (old_dir == nullptr || *old_dir == '\0') return std::nullopt;
    return tr_named("Install moved. You may delete the old directory after verifying: {old}",
                    {{"old", old_dir}});
}

PreviewSettings preview_settings_from_yazi(const YaziConfig& config, PreviewSettings base) {
    base.tab_size = parse_whole<unsigned>(config.tab_size, 2);
    base.max_width = parse_number(config.max_width, 600.0f);
    base.max_height = parse_number(config.max_height, 900.0f);
    return base;
}

}  // namespace tovimar
