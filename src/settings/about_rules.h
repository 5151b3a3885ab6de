#pragma once
// What the About page shows: the version as three parts, the components we ship with their
// licences and repositories, and the line about this copy's install record.

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace tovimar {

struct InstallManifest;

// "0.1" → "0.1.0": at most three parts split at ".", a missing one shown as "0".
std::string displayed_version(std::string_view version);

struct Credit {
    std::string_view name;
    std::string_view licence;
    std::string_view repository;  // the full address
    std::string_view avatar;      // a 64 px picture of the repository's owner
};

inline constexpr std::string_view kCreditSite = "https://github.com/";
inline constexpr std::array<Credit, 6> kCredits{{
    {"Yazi", "MIT", "https://github.com/sxyazi/yazi", "https://github.com/sxyazi.png?size=64"},
    {"Qt Base", "LGPL-3.0", "https://github.com/qt/qtbase", "https://github.com/qt.png?size=64"},
    {"Qt SVG", "LGPL-3.0", "https://github.com/qt/qtsvg", "https://github.com/qt.png?size=64"},
    {"Fira Code", "OFL-1.1", "https://github.com/tonsky/FiraCode",
     "https://github.com/tonsky.png?size=64"},
    {"fd", "MIT / Apache-2.0", "https://github.com/sharkdp/fd",
     "https://github.com/sharkdp.png?size=64"},
    {"ripgrep", "MIT / Unlicense", "https://github.com/BurntSushi/ripgrep",
     "https://github.com/BurntSushi.png?size=64"},
}};

// The repository address without the site's prefix ("sxyazi/yazi").
std::string_view credit_link_text(const Credit& credit);

// "No install record (…)." without a record, else "Install: {folder} (portable|registered)".
std::string install_line(const std::optional<InstallManifest>& record);

}  // namespace tovimar
