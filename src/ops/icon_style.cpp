/*
 * Turns the settings into a small style value shared by the whole process and rewrites SVG text to
 * match it by plain string replacement. Results are cached under the style and the source text.
 * Style and cache have separate locks that are never held together: readers share them, and a
 * change takes each exclusively in turn.
 */
#include "ops/icon_style.h"

#include <charconv>
#include <map>
#include <mutex>
#include <shared_mutex>

namespace tovimar {
namespace {

std::shared_mutex style_lock;
IconStyle style;
std::shared_mutex cache_lock;
std::map<std::pair<std::string, std::string>, std::string> cache;  // (style, text); emptied on a change

void replace_all(std::string& text, std::string_view from, std::string_view to) {
    // The search resumes behind the inserted text, so a replacement that contains its own pattern
    // is not matched again.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

std::string shortest(float value) {
    // to_chars gives the shortest digits that read back as the same float and ignores the locale,
    // so 1.5 never becomes "1,5" inside an SVG attribute.
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return std::string(buffer, end);
}

constexpr const char* kFolderPath =
    "M20 20a2 2 0 0 0 2-2V8a2 2 0 0 0-2-2h-7.9a2 2 0 0 1-1.69-.9L9.6 3.9A2 2 0 0 0 7.93 3H4a2 2 "
    "0 0 0-2 2v13a2 2 0 0 0 2 2Z";

}  // namespace

std::string folder_svg_text(uint8_t folder) {
    const std::string head =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1em\" height=\"1em\" "
        "viewBox=\"0 0 24 24\">";
    const std::string path = kFolderPath;
    const std::string stroked = "<path d=\"" + path +
                                "\" fill=\"none\" stroke=\"currentColor\" stroke-width=\"1.75\" "
                                "stroke-linecap=\"round\" stroke-linejoin=\"round\"/>";
    if (folder == 0) return head + "<path d=\"" + path + "\" fill=\"currentColor\"/></svg>";
    if (folder == 1) {
        return head + "<path d=\"" + path + "\" fill=\"currentColor\" fill-opacity=\"0.18\"/>" +
               stroked + "</svg>";
    }
    return head + stroked + "</svg>";
}

IconStyle icon_style_of(const IconStyleConfig& config) {
    IconStyle derived;
    derived.stroke = config.stroke;
    derived.folder = config.folder == "filled" ? 0 : config.folder == "duotone" ? 1 : 2;
    derived.round = config.cap != "square";
    return derived;
}

IconStyle current_icon_style() {
    const std::shared_lock lock(style_lock);
    return style;
}

bool apply_icon_style(const IconStyleConfig& config) {
    const IconStyle wanted = icon_style_of(config);
    {
        const std::unique_lock lock(style_lock);
        // Compared and stored under one lock, so when two threads apply the same new style, one of
        // them reports the change.
        if (style == wanted) return false;
        style = wanted;
    }
    const std::unique_lock lock(cache_lock);
    cache.clear();
    return true;
}

std::string styled_svg_text(const std::string& svg) {
    const IconStyle now = current_icon_style();
    // Stroke, line ends and folder form the first half: 1.75, round and outline give "1.75r2".
    std::pair<std::string, std::string> key{
        shortest(now.stroke) + (now.round ? "r" : "s") + std::to_string(now.folder), svg};
    {
        const std::shared_lock lock(cache_lock);
        if (const auto found = cache.find(key); found != cache.end()) return found->second;
    }
    std::string text = svg;
    const std::string width = "stroke-width=\"" + shortest(now.stroke) + "\"";
    replace_all(text, "stroke-width=\"1.75\"", width);
    // The closing quote is part of the pattern, so "1" does not match the start of "1.75" or
    // "1.5".
    replace_all(text, "stroke-width=\"1\"", width);
    if (!now.round) {
        replace_all(text, "stroke-linecap=\"round\"", "stroke-linecap=\"butt\"");
        replace_all(text, "stroke-linejoin=\"round\"", "stroke-linejoin=\"miter\"");
    }
    const std::unique_lock lock(cache_lock);
    // If the style changed meanwhile, this entry may land after the clear. Its key names the old
    // style, so a lookup under the new one does not return it.
    cache[std::move(key)] = text;
    return text;
}

std::string folder_icon_svg_text() {
    return styled_svg_text(folder_svg_text(current_icon_style().folder));
}

}  // namespace tovimar
