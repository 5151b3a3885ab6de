/*
 * Turns numbers, times and paths into the texts that views show, and converts search locations to
 * and from URLs. The three size functions share one scaling helper and differ only in their
 * decimals; the file-time functions rule out times before 1970, then convert to Unix seconds. File
 * kinds go through the translation table. Nothing here keeps changing state of its own, but
 * results can depend on the current language, the time zone, the working folder and the files that
 * exist.
 */
#include "data/text_format.h"

#include <time.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <vector>

#include "data/clock.h"
#include "data/translation.h"
#include "data/unicode_case.h"
#include "data/utf8.h"
#include "platform/fs.h"
#include "platform/paths.h"

namespace tovimar {

namespace {

constexpr uint64_t kKB = 1024;
constexpr uint64_t kMB = kKB * 1024;
constexpr uint64_t kGB = kMB * 1024;
constexpr uint64_t kTicksPerSecond = 10'000'000;

// glibc's printf rounds the exact binary value correctly, ties to even.
std::string fixed(double value, int decimals, std::string_view unit) {
    std::array<char, 64> buf{};
    std::snprintf(buf.data(), buf.size(), "%.*f ", decimals, value);
    return std::string(buf.data()).append(unit);
}

std::string whole_bytes(uint64_t bytes) { return std::to_string(bytes) + " B"; }

// The unit is chosen from the exact count before rounding, so the decimals never affect the
// choice. 1,536 bytes is 1.5 KB with one decimal; with none, the tie goes to the even neighbour
// and gives 2 KB, as does 2,560 (2.5).
std::string format_scaled(uint64_t bytes, int gb, int mb, int kb) {
    if (bytes >= kGB) return fixed(static_cast<double>(bytes) / kGB, gb, "GB");
    if (bytes >= kMB) return fixed(static_cast<double>(bytes) / kMB, mb, "MB");
    if (bytes >= kKB) return fixed(static_cast<double>(bytes) / kKB, kb, "KB");
    return whole_bytes(bytes);
}

std::string date_time_text(int64_t year, unsigned month, unsigned day, unsigned hour,
                           unsigned minute) {
    std::array<char, 48> buf{};
    std::snprintf(buf.data(), buf.size(), "%04lld-%02u-%02u %02u:%02u",
                  static_cast<long long>(year), month, day, hour, minute);
    return buf.data();
}

// The subtraction is unsigned, so callers must first rule out times before 1970, which would wrap
// to huge values. Fractions of a second are dropped.
int64_t unix_seconds(uint64_t filetime) {
    return static_cast<int64_t>((filetime - kUnixEpochFiletime) / kTicksPerSecond);
}

// An initializer_list only points at its elements. They last because each rule is initialized in
// place in a table that lives as long as the program; a list assigned later from a temporary would
// dangle.
struct KindRule {
    std::initializer_list<std::string_view> extensions;
    std::string_view text;  // holds "{ext}" when the extension is shown
};

const std::array<KindRule, 12> kKindRules{{
    {{"png", "jpg", "jpeg", "gif", "bmp", "webp", "tif", "tiff", "ico", "svg", "avif"},
     "Image (.{ext})"},
    {{"mp4", "mkv", "avi", "mov", "webm", "wmv"}, "Video (.{ext})"},
    {{"mp3", "wav", "flac", "aac", "ogg", "m4a"}, "Audio (.{ext})"},
    {{"pdf"}, "PDF document"},
    {{"txt", "md", "log", "csv"}, "Text (.{ext})"},
    {{"rs", "py", "js", "ts", "tsx", "jsx", "c", "cpp", "h", "go", "java", "cs"},
     "Source code (.{ext})"},
    {{"zip", "7z", "rar", "tar", "gz", "tgz"}, "Archive (.{ext})"},
    {{"exe", "msi", "bat", "cmd", "ps1"}, "Application (.{ext})"},
    {{"docx", "doc"}, "Word document"},
    {{"xlsx", "xls"}, "Excel spreadsheet"},
    {{"pptx", "ppt"}, "PowerPoint"},
    {{"json", "toml", "yaml", "yml", "xml", "ini"}, "Config (.{ext})"},
}};

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// `from` must not be empty, or matches would never run out. Moving past the inserted text keeps it
// from being scanned again, which is what lets "%" become "%25".
void replace_all(std::string& text, std::string_view from, std::string_view to) {
    for (std::size_t pos = 0; (pos = text.find(from, pos)) != std::string::npos;) {
        text.replace(pos, from.size(), to);
        pos += to.size();
    }
}

constexpr std::string_view kSearchScheme = "search://";
constexpr std::string_view kRootMarker = "?root=";

}  // namespace

std::string format_size(uint64_t bytes) { return format_scaled(bytes, 1, 1, 1); }

std::string format_size_short(uint64_t bytes, bool is_folder) {
    return is_folder ? std::string() : format_scaled(bytes, 1, 1, 0);
}

std::string format_size_precise(uint64_t bytes) { return format_scaled(bytes, 2, 2, 1); }

SizeTextParts split_size_text(std::string_view size_text) {
    struct Unit {
        std::string_view ending;
        SizeUnitTint tint;
    };
    for (const Unit& u :
         {Unit{" GB", SizeUnitTint::Gigabytes}, Unit{" MB", SizeUnitTint::Megabytes},
          Unit{" KB", SizeUnitTint::None}, Unit{" B", SizeUnitTint::None}}) {
        if (size_text.ends_with(u.ending)) {
            // "1.5 GB" has 6 bytes and an ending of 3, so cut is 3: the number is "1.5" and the
            // unit starts after the blank. Both are views into the caller's text and must not
            // outlive it.
            const std::size_t cut = size_text.size() - u.ending.size();
            return {size_text.substr(0, cut), size_text.substr(cut + 1), u.tint};
        }
    }
    return {size_text, {}, SizeUnitTint::None};
}

std::string format_filetime_local(std::optional<uint64_t> filetime) {
    if (!filetime || *filetime < kUnixEpochFiletime) return {};
    const time_t seconds = static_cast<time_t>(unix_seconds(*filetime));
    struct tm local {};
    if (localtime_r(&seconds, &local) == nullptr) return {};
    return date_time_text(int64_t{local.tm_year} + 1900, static_cast<unsigned>(local.tm_mon + 1),
                          static_cast<unsigned>(local.tm_mday),
                          static_cast<unsigned>(local.tm_hour),
                          static_cast<unsigned>(local.tm_min));
}

std::string format_filetime_local_seconds(uint64_t filetime) {
    const std::string minutes = format_filetime_local(filetime);
    if (minutes.empty()) return "\u2014";
    // The local text stops at minutes, so the seconds come from the Unix count; they agree with
    // local time where the zone's offset is a whole number of minutes.
    std::array<char, 8> seconds{};
    std::snprintf(seconds.data(), seconds.size(), ":%02u",
                  static_cast<unsigned>(unix_seconds(filetime) % 60));
    return minutes + seconds.data();
}

std::string format_filetime_utc(uint64_t filetime) {
    if (filetime < kUnixEpochFiletime) return "\u2014";
    const UtcDateTime t = utc_from_unix(unix_seconds(filetime));
    std::array<char, 8> seconds{};
    std::snprintf(seconds.data(), seconds.size(), ":%02u", t.second);
    return date_time_text(t.date.year, t.date.month, t.date.day, t.hour, t.minute) +
           seconds.data() + " UTC";
}

std::string format_duration_ms(uint64_t ms) {
    if (ms < 100) return std::to_string(ms) + " ms";
    return fixed(static_cast<double>(ms) / 1000.0, 1, "s");
}

std::string describe_file_kind(std::string_view path, bool is_folder) {
    if (is_folder) return tr("Folder");
    const std::string name = PathRules::last_component(path);
    // Only the last dot counts: "a.tar.gz" is looked up as "gz", and "notes." falls back to the
    // plain kind.
    const std::size_t dot = name.rfind('.');
    // A name that is only a leading dot and a word (".gitignore") has no extension.
    if (dot == std::string::npos || dot == 0 || dot + 1 == name.size()) return tr("File");
    const std::string_view raw = std::string_view(name).substr(dot + 1);
    if (!is_valid_utf8(raw)) return tr("File");
    const std::string ext = to_lower_ascii(raw);
    for (const KindRule& rule : kKindRules) {
        for (std::string_view candidate : rule.extensions) {
            if (candidate != ext) continue;
            if (rule.text.find("{ext}") == std::string_view::npos) return tr(rule.text);
            // The unfilled rule text is the translation key; the extension goes in after the
            // lookup, so one translation serves each extension of the rule.
            return tr_named(rule.text, {{"ext", ext}});
        }
    }
    return tr_named(".{ext} file", {{"ext", ext}});
}

std::string ellipsize_middle(std::string_view text, std::size_t limit) {
    const std::size_t head = limit / 2;
    const std::size_t tail = std::max<std::size_t>(limit, 1) - 1 - head;
    // Repair comes before counting, because the scan below finds characters by their lead bytes
    // and relies on valid UTF-8.
    const std::string valid = to_valid_utf8(text);
    // Byte offsets where each scalar value starts (continuation bytes are 10xxxxxx).
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < valid.size(); ++i) {
        if ((static_cast<unsigned char>(valid[i]) & 0xC0) != 0x80) starts.push_back(i);
    }
    if (starts.size() <= limit) return valid;
    // The text has more than `limit` characters here, so both indexes are in range. With a limit
    // of 2 or less, tail is 0 and starts[starts.size()] would lie past the end.
    const std::string end = tail == 0 ? std::string() : valid.substr(starts[starts.size() - tail]);
    return valid.substr(0, starts[head]) + "\u2026" + end;
}

std::string file_url_for_path(std::string_view path) {
    std::string absolute(path);
    if (!PathRules::is_absolute(path)) {
        std::error_code ec;
        const std::filesystem::path cwd = std::filesystem::current_path(ec);
        if (!ec) absolute = PathRules::join(cwd.native(), path);
    }
    return "file://" + absolute;
}

std::string unique_child_path(std::string_view folder, std::string_view stem,
                              std::string_view ext) {
    const std::string suffix = ext.empty() ? std::string() : "." + std::string(ext);
    std::string candidate = PathRules::join(folder, std::string(stem) + suffix);
    for (uint64_t n = 1; path_exists_no_follow(candidate); ++n) {
        candidate =
            PathRules::join(folder, std::string(stem) + " (" + std::to_string(n) + ")" + suffix);
    }
    return candidate;
}

std::string percent_decode(std::string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && hex_value(text[i + 1]) >= 0 &&
            hex_value(text[i + 2]) >= 0) {
            bytes.push_back(
                static_cast<char>(hex_value(text[i + 1]) * 16 + hex_value(text[i + 2])));
            i += 2;
        } else {
            bytes.push_back(text[i]);
        }
    }
    // Validation waits until all bytes are joined, since one character may be spread over several
    // escapes, as "%C3%A9" is for "é".
    return to_valid_utf8(bytes);
}

std::string escape_search_component(std::string_view text) {
    std::string out(text);
    // "%" goes first; later it would also escape the percent signs of "%3F" and "%26", turning "?"
    // into "%253F".
    replace_all(out, "%", "%25");
    replace_all(out, "?", "%3F");
    replace_all(out, "&", "%26");
    return out;
}

std::string unescape_search_component(std::string_view text) {
    std::string out(text);
    replace_all(out, "%3F", "?");
    replace_all(out, "%3f", "?");
    replace_all(out, "%26", "&");
    // "%25" goes last, so an escaped percent sign can't form a new escape: "%253F" comes back as
    // "%3F", not as "?".
    replace_all(out, "%25", "%");
    return out;
}

std::string build_search_url(std::string_view query, std::string_view root) {
    std::string url = std::string(kSearchScheme) + escape_search_component(query);
    if (!root.empty()) url += std::string(kRootMarker) + escape_search_component(root);
    return url;
}

std::optional<SearchLocation> parse_search_url(std::string_view location) {
    if (!location.starts_with(kSearchScheme)) return std::nullopt;
    const std::string_view rest = location.substr(kSearchScheme.size());
    // Escaping turns a "?" in the query into "%3F", so in a URL from build_search_url the first
    // marker is the real separator. Without one, marker is npos and substr takes the whole rest as
    // the query.
    const std::size_t marker = rest.find(kRootMarker);
    SearchLocation parsed;
    std::string query = unescape_search_component(rest.substr(0, marker));
    parsed.query = std::string(trim_white_space(query));
    if (marker != std::string_view::npos) {
        // The root isn't trimmed, so a folder name ending in a blank survives. A marker with
        // nothing after it gives an empty root rather than none.
        parsed.root = unescape_search_component(rest.substr(marker + kRootMarker.size()));
    }
    return parsed;
}

}  // namespace tovimar
