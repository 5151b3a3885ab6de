/*
 * Reads the two feed formats into plain structs and holds the rules for comparing versions and
 * picking assets. Text passes through `parse_json_strict` and then a list of required and optional
 * fields; the first failure comes back as an error instead of a half-filled record. A site
 * manifest then goes to `update_info_of` and a release record to `choose_release_assets`, and both
 * yield the same `UpdateInfo`. Apart from the query for the machine name, the functions depend
 * only on their arguments.
 */
#include "app/update_feed.h"

#include <sys/utsname.h>

#include <algorithm>
#include <charconv>
#include <limits>

#include "data/json_strict.h"
#include "data/translation.h"
#include "data/unicode_case.h"

namespace tovimar {
namespace {

// `fill` only names the fields and returns nothing; problems collect in the reader and are asked
// for once afterwards, so `out` is handed on only when the reader is content.
template <typename T, typename Fill>
Result<T> read_fields(const Json& value, std::string_view what, Fill fill) {
    if (!value.is_object()) return Error{std::string(what) + " is not an object"};
    T out;
    JsonObjectReader reader(value, std::string(what));
    fill(reader, out);
    if (!reader.ok()) return Error{reader.error()};
    return out;
}

template <typename T, typename Fill>
Result<T> parse_fields(std::string_view text, std::string_view what, Fill fill) {
    Result<Json> json = parse_json_strict(text);
    if (!json) return json.error();
    return read_fields<T>(*json, what, fill);
}

}  // namespace

// A specialization must be declared before anything that would instantiate it, so it stands ahead
// of `parse_release_record`, whose "assets" are of this type.
template <>
Result<GhAsset> json_as<GhAsset>(const Json& value) {
    return read_fields<GhAsset>(value, "asset", [](JsonObjectReader& r, GhAsset& asset) {
        r.required("name", asset.name);
        r.required("browser_download_url", asset.browser_download_url);
        r.optional("size", asset.size);
    });
}

Result<SiteManifest> parse_site_manifest(std::string_view text) {
    return parse_fields<SiteManifest>(text, "manifest", [](JsonObjectReader& r, SiteManifest& m) {
        r.required("version", m.version);
        r.required("exe_url", m.exe_url);
        r.optional("exe_size", m.exe_size);
        r.optional("sha256_url", m.sha256_url);
        r.optional("readme_url", m.readme_url);
        r.optional("readme_sha256", m.readme_sha256);
    });
}

Result<GhRelease> parse_release_record(std::string_view text) {
    return parse_fields<GhRelease>(text, "release", [](JsonObjectReader& r, GhRelease& release) {
        r.required("tag_name", release.tag_name);
        // A release without "assets" still parses; `choose_release_assets` then reports that no
        // program was found.
        r.optional("assets", release.assets);
    });
}

std::string absolute_update_url(std::string_view url, std::string_view site) {
    // An absolute http address is kept as it is and is refused later by `is_https_url`, with a
    // text that names it.
    if (url.starts_with("http://") || url.starts_with("https://")) return std::string(url);
    while (site.ends_with('/')) site.remove_suffix(1);
    while (url.starts_with('/')) url.remove_prefix(1);
    // Exactly one slash joins the two: site "base//" and url "/dl/a" give "base/dl/a".
    return std::string(site) + "/" + std::string(url);
}

UpdateInfo update_info_of(const SiteManifest& manifest, std::string_view site) {
    UpdateInfo info;
    info.version = manifest.version;
    info.exe_size = manifest.exe_size;
    info.exe_url = absolute_update_url(manifest.exe_url, site);
    if (manifest.sha256_url) info.sha256_url = absolute_update_url(*manifest.sha256_url, site);
    // An address without a checksum could not be verified, so the pair is taken whole or left out.
    if (manifest.readme_url && manifest.readme_sha256) {
        info.readme_url = absolute_update_url(*manifest.readme_url, site);
        info.readme_sha256 = manifest.readme_sha256;
    }
    return info;
}

std::vector<uint64_t> parse_version_numbers(std::string_view version) {
    while (version.starts_with('v')) version.remove_prefix(1);
    std::vector<uint64_t> numbers;
    size_t start = 0;
    // Runs one step past the end so that the last piece is closed like the others. "v1.2.3-rc1"
    // splits into "1", "2", "3" and "rc1" and gives 1, 2, 3.
    for (size_t at = 0; at <= version.size(); ++at) {
        if (at < version.size() && version[at] != '.' && version[at] != '-' && version[at] != '+') {
            continue;
        }
        const std::string_view piece = version.substr(start, at - start);
        start = at + 1;
        // `from_chars` would read "12a" as 12, so the piece must be all digits before it is
        // converted.
        if (piece.empty() || !std::all_of(piece.begin(), piece.end(),
                                          [](char c) { return c >= '0' && c <= '9'; })) {
            continue;
        }
        uint64_t number = 0;
        const auto [end, err] = std::from_chars(piece.data(), piece.data() + piece.size(), number);
        // A number too long for 64 bits still outranks every shorter one.
        numbers.push_back(err == std::errc() ? number : std::numeric_limits<uint64_t>::max());
    }
    return numbers;
}

bool version_is_newer(std::string_view candidate, std::string_view current) {
    const std::vector<uint64_t> a = parse_version_numbers(candidate);
    const std::vector<uint64_t> b = parse_version_numbers(current);
    // Numbers are compared, not text, so "1.10" is newer than "1.9". "1.2" and "1.2.0" are equal
    // and give false. "1.2.0-rc1" also equals "1.2.0", as "rc1" is no number, while "1.2.0-3" is
    // newer than both.
    for (size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        const uint64_t x = i < a.size() ? a[i] : 0;
        const uint64_t y = i < b.size() ? b[i] : 0;
        if (x != y) return x > y;
    }
    return false;
}

std::string platform_asset_suffix() {
    struct utsname name {};
    // If `uname` fails the suffix becomes "-linux-unknown", which an asset would have to carry to
    // be chosen.
    const std::string machine = ::uname(&name) == 0 ? name.machine : "unknown";
    return "-linux-" + to_lower_ascii(machine);
}

Result<UpdateInfo> choose_release_assets(const GhRelease& release, std::string_view suffix) {
    const std::string tail = to_lower_ascii(suffix);
    const GhAsset* program = nullptr;
    // Two passes make the name outrank the list order: of "other-linux-x86_64" and
    // "tovimar-linux-x86_64" the second wins even when listed later. The first is taken only when
    // no matching name holds "tovimar".
    for (const bool need_product : {true, false}) {
        for (const GhAsset& asset : release.assets) {
            const std::string name = to_lower_ascii(asset.name);
            if (name.ends_with(tail) &&
                (!need_product || name.find("tovimar") != std::string::npos)) {
                // Points into `release.assets`, so the list must not change until `info` is
                // filled. The break leaves only the inner loop, hence the test after it.
                program = &asset;
                break;
            }
        }
        if (program) break;
    }
    if (!program) return Error{tr_positional("release {} has no .exe asset", {release.tag_name})};
    // Program "Tovimar-linux-x86_64" looks for "tovimar-linux-x86_64.sha256", compared without
    // regard to case.
    const std::string companion = to_lower_ascii(program->name) + ".sha256";
    const GhAsset* checksum = nullptr;
    for (const GhAsset& asset : release.assets) {
        if (to_lower_ascii(asset.name) == companion) {
            checksum = &asset;
            break;
        }
    }
    // With no exact companion the first asset ending in ".sha256" serves. If there is none,
    // `sha256_url` stays unset and `download_verified_update` refuses the release.
    for (const GhAsset& asset : release.assets) {
        if (checksum) break;
        if (to_lower_ascii(asset.name).ends_with(".sha256")) checksum = &asset;
    }
    UpdateInfo info;
    info.version = release.tag_name;
    info.exe_url = program->browser_download_url;
    info.exe_size = program->size;
    if (checksum) info.sha256_url = checksum->browser_download_url;
    return info;
}

std::optional<std::string> checksum_file_word(std::string_view text) {
    const auto blank = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
    };
    const auto first = std::find_if_not(text.begin(), text.end(), blank);
    if (first == text.end()) return std::nullopt;
    const auto last = std::find_if(first, text.end(), blank);
    // "ABC123  file" gives "abc123". `first` is not the end here, so taking its address is valid;
    // `last` may be the end when the word closes the text.
    return to_lower_ascii(std::string_view(&*first, static_cast<size_t>(last - first)));
}

}  // namespace tovimar
