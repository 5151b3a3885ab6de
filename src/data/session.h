#pragma once
// The saved workspace session (`session.json` in Data): tabs, the folders of their panes and the
// split tree of each tab. Absent optional values are left out of the file, never written as null.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/json_strict.h"
#include "platform/result.h"
#include "workspace/pane_node.h"

namespace tovimar {

struct SessionPane {
    std::string id;
    std::string path;  // a location string of any kind
    bool operator==(const SessionPane&) const = default;
};

struct SessionTab {
    uint64_t id = 0;
    std::string title;
    bool pinned = false;
    std::optional<std::string> color;
    std::string left_path;
    std::string right_path;
    std::vector<SessionPane> panes;
    std::optional<Json> layout;  // the form of layout_tree_to_json; JSON null counts as none
    std::optional<std::string> active_pane;
    bool operator==(const SessionTab&) const = default;
};

struct SessionState {
    uint64_t active_tab = 0;
    uint64_t next_tab_id = 0;
    std::vector<SessionTab> tabs;
    std::optional<std::string> appearance;  // "dark" or "light"
    bool operator==(const SessionState&) const = default;
};

// A split tree nested deeper than this (the root counts as 1) is refused when read.
inline constexpr int kMaxPaneLayoutDepth = 8;

// The exact text save_session writes; equal states give equal bytes.
std::string session_json_text(const SessionState& state);

// All or nothing, with the reason: a syntax error, a missing required key (named), a wrong type
// (the key named), a repeated key, or a limit of the strict reader.
Result<SessionState> parse_session(std::string_view text);

// All or nothing: a syntax error, a missing required key, a wrong type or a repeated key gives
// nothing.
std::optional<SessionState> session_from_json_text(std::string_view text);

// Where `session.json` lives (in Data).
std::string session_path();

// Writes `session.json` whole and atomically, creating Data when missing. A file there that does
// not read as a session is kept aside as `session.json.unreadable-<stamp>` first.
Status save_session(const SessionState& state);

// The saved session; nothing when the file is missing or does not read.
std::optional<SessionState> load_session();

// The ratio is widened to double on purpose, so 0.6f writes 0.6000000238418579.
Json layout_tree_to_json(const PaneNode& tree);

// Nothing unless the whole value has the form above; the ratio is narrowed, not clamped.
std::optional<PaneNode> pane_layout_from_json(const Json& value);

}  // namespace tovimar
