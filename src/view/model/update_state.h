#pragma once
// Where a self-update stands, and what the title bar shows of it: the progress row, the logo's
// tooltip and colour, and what a press on the logo does.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace tovimar {

struct UpdateInfo {
    std::string version;
    std::string exe_url;
    std::optional<uint64_t> exe_size;
    std::optional<std::string> sha256_url;
    std::optional<std::string> readme_url;
    std::optional<std::string> readme_sha256;
    bool operator==(const UpdateInfo&) const = default;
};

struct UpdateIdle {
    bool operator==(const UpdateIdle&) const = default;
};
struct UpdateAvailable {
    UpdateInfo info;
    bool operator==(const UpdateAvailable&) const = default;
};
struct UpdateDownloading {
    std::string version;
    std::string target;
    std::optional<uint64_t> expected_size;
    uint64_t received = 0;
    bool operator==(const UpdateDownloading&) const = default;
};
struct UpdateReady {
    std::string version;
    std::string file;
    uint64_t size = 0;  // as verified; a file of another size never goes in
    bool operator==(const UpdateReady&) const = default;
};
struct UpdateInstalling {
    bool operator==(const UpdateInstalling&) const = default;
};
struct UpdateFailed {
    std::string message;
    bool operator==(const UpdateFailed&) const = default;
};

using UpdateState = std::variant<UpdateIdle, UpdateAvailable, UpdateDownloading, UpdateReady,
                                 UpdateInstalling, UpdateFailed>;

struct UpdateProgress {
    float fraction = 0.0f;  // 0..1
    int pct = 0;
    std::string label;    // the version while downloading, "Installing" while installing
    std::string tooltip;  // "downloading update {pct}%"
    bool operator==(const UpdateProgress&) const = default;
};

// Only while downloading or installing.
std::optional<UpdateProgress> update_progress(const UpdateState& state);

std::string update_logo_tooltip(const UpdateState& state);

// Green while an update is found, loading, ready or installing.
bool update_logo_highlighted(const UpdateState& state);

enum class LogoPress { open_homepage, start_download, apply_update };
LogoPress logo_press_action(const UpdateState& state);

inline constexpr std::string_view kHomepageUrl = "https://tovimar.org/";

}  // namespace tovimar
