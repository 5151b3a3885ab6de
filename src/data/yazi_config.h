#pragma once
// Yazi's own configuration files (`yazi.toml`, `theme.toml`, `keymap.toml` in Data/yazi), read
// line by line rather than with a full TOML parser so that loose files read as they always have
// (the opener rules excepted: see yazi_openers.h), and `yazi.toml` written back with the pane's
// sort and view choices.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/data_paths.h"
#include "data/yazi_key_rows.h"
#include "data/yazi_openers.h"
#include "pane/sort_mode.h"
#include "platform/result.h"

namespace tovimar {

std::string yazi_toml_path();
std::string yazi_keymap_path();

// [mgr] and [preview] values other than the flags are kept as the text read; their users
// interpret them.
struct YaziConfig {
    std::string source = "built-in default";
    bool show_hidden = true;
    std::string sort_by = "alphabetical";
    bool sort_reverse = false;
    bool sort_dir_first = true;
    std::string sort_sensitive = "false";
    std::string linemode = "none";
    std::string ratio = "1,4,3";
    std::string scrolloff = "5";
    std::string mouse_events = "click,scroll";
    std::string title_format;
    std::string wrap = "no";
    std::string max_width = "600";
    std::string max_height = "900";
    std::string tab_size = "2";
    std::string image_filter;
    std::vector<OpenerRule> openers;
    std::string flavor_dark;
    std::string flavor_light;
    std::vector<std::string> errors;
    bool operator==(const YaziConfig&) const = default;
};

// The 33 rows every key list starts with.
const std::vector<KeyHint>& builtin_key_hints();

// Never fails: missing files leave the defaults, unreadable ones add "cannot read {}: {}".
YaziConfig load_yazi_config();

// Rewrites `yazi.toml` whole; returns its path, or the translated "mkdir: {e}" / "write: {e}".
Result<std::string> write_yazi_overrides(const YaziConfig& config);

// The built-in rows with the entries of `keymap.toml` replacing those of the same key, then the
// other entries (`with_user_key_rows`). A file that is not TOML is read line by line instead.
std::vector<KeyHint> load_key_hints();

SortMode parse_sort_key(std::string_view sort_by);

// The pane's ascending flag for a `sort_by` text and the `sort_reverse` flag.
bool sort_ascending_flag(std::string_view sort_by, bool sort_reverse);

// Line helpers of the reader.
// The line up to the first "#" outside a double-quoted part (where \" and \\ are escapes).
std::string_view strip_toml_comment(std::string_view line);
// Split at the first "=", both sides trimmed.
std::optional<std::pair<std::string_view, std::string_view>> split_toml_key_value(
    std::string_view line);
// The trimmed value when it is enclosed in double quotes: the inside with \" and \\ undone.
std::optional<std::string> quoted_toml_value(std::string_view value);
std::optional<bool> parse_toml_bool(std::string_view value);
// The trimmed value with every leading and trailing double or single quote removed.
std::string toml_string_value(std::string_view value);

}  // namespace tovimar
