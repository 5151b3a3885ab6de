#pragma once
// The release feeds read strictly (a key given twice, a wrong type or text after the record makes
// them unreadable), version order, and which assets of a release are the program and its checksum.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"
#include "view/model/update_state.h"

namespace tovimar {

inline constexpr std::string_view kCurrentVersion = "0.1.9";

// The site's manifest holds a release's fields as they are; its addresses may be relative.
using SiteManifest = UpdateInfo;

struct GhAsset {
    std::string name;
    std::string browser_download_url;
    std::optional<uint64_t> size;
};

struct GhRelease {
    std::string tag_name;
    std::vector<GhAsset> assets;
};

Result<SiteManifest> parse_site_manifest(std::string_view text);
Result<GhRelease> parse_release_record(std::string_view text);

// `url` unchanged when it is absolute (http or https); else `site` and the path below it.
std::string absolute_update_url(std::string_view url, std::string_view site);

// The manifest as a found release, its addresses made absolute; the README only when both its
// address and its checksum are given.
UpdateInfo update_info_of(const SiteManifest& manifest, std::string_view site);

// Every leading "v" dropped, split at ".", "-" and "+"; the pieces that are whole decimal numbers.
std::vector<uint64_t> parse_version_numbers(std::string_view version);

// Position by position, a missing one counting as 0.
bool version_is_newer(std::string_view candidate, std::string_view current);

// The program's asset name ends with this (lower case), e.g. "-linux-x86_64".
std::string platform_asset_suffix();

// The program asset (its lower-case name holding "tovimar" first, else any with `suffix`) and
// its ".sha256" companion; "release {} has no .exe asset" when none fits.
Result<UpdateInfo> choose_release_assets(const GhRelease& release, std::string_view suffix);

// The first blank-separated word of a checksum file, lower-cased; none when it holds no word.
std::optional<std::string> checksum_file_word(std::string_view text);

}  // namespace tovimar
