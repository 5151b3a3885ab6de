/*
 * Turns the workspace session into JSON text and back, and saves and loads it as a file. Reading
 * goes through the strict parser and the `json_as` specialisations for panes and tabs, and one
 * error rejects the whole session. A tab's split tree is carried as raw JSON in `layout`; separate
 * functions convert it to and from pane nodes, so a tree of the wrong form is not noticed while
 * the session is parsed. Saving first checks the file it is about to replace and keeps a copy when
 * that does not parse.
 */
#include "data/session.h"

#include "data/clock.h"
#include "data/data_paths.h"
#include "data/unreadable_copy.h"
#include "platform/fs.h"

namespace tovimar {
namespace {

constexpr const char* kSessionFile = "session.json";

// An empty pane list and a null layout are left out just like an unset optional, so a tab with a
// null layout reads back with none.
Json tab_to_json(const SessionTab& tab) {
    Json out = Json::object();
    out["id"] = tab.id;
    out["title"] = tab.title;
    out["pinned"] = tab.pinned;
    out["left_path"] = tab.left_path;
    out["right_path"] = tab.right_path;
    if (tab.color) out["color"] = *tab.color;
    if (!tab.panes.empty()) {
        Json panes = Json::array();
        for (const SessionPane& pane : tab.panes) {
            Json item = Json::object();
            item["id"] = pane.id;
            item["path"] = pane.path;
            panes.push_back(std::move(item));
        }
        out["panes"] = std::move(panes);
    }
    if (tab.layout && !tab.layout->is_null()) out["layout"] = *tab.layout;
    if (tab.active_pane) out["active_pane"] = *tab.active_pane;
    return out;
}

}  // namespace

template <>
Result<SessionPane> json_as<SessionPane>(const Json& value) {
    SessionPane pane;
    JsonObjectReader reader(value, "pane");
    reader.required("id", pane.id);
    reader.required("path", pane.path);
    reader.limit_text("path", pane.path, kMaxRecordPathBytes);
    if (!reader.ok()) return Error{reader.error()};
    return pane;
}

// The length limits need the fields filled, so they come after the reads, and one test of `ok` at
// the end covers both. `layout` is taken as it is; its form is checked only by
// `pane_layout_from_json`.
template <>
Result<SessionTab> json_as<SessionTab>(const Json& value) {
    SessionTab tab;
    JsonObjectReader reader(value, "tab");
    reader.required("id", tab.id);
    reader.required("title", tab.title);
    reader.optional("pinned", tab.pinned);
    reader.optional("color", tab.color);
    reader.required("left_path", tab.left_path);
    reader.required("right_path", tab.right_path);
    reader.optional("panes", tab.panes);
    reader.optional("layout", tab.layout);
    reader.optional("active_pane", tab.active_pane);
    reader.limit_text("title", tab.title, kMaxRecordTitleBytes);
    reader.limit_text("left_path", tab.left_path, kMaxRecordPathBytes);
    reader.limit_text("right_path", tab.right_path, kMaxRecordPathBytes);
    if (!reader.ok()) return Error{reader.error()};
    return tab;
}

namespace {

// `depth` counts this node, with the root as 1. A leaf at depth 8 is accepted, but a split at
// depth 8 fails because its children are at 9. The limit also bounds the recursion. A refused node
// makes its parent fail, so the whole tree is dropped, never just a part of it.
std::optional<PaneNode> node_from_json(const Json& value, int depth) {
    if (depth > kMaxPaneLayoutDepth || !value.is_object()) return std::nullopt;
    const auto type = value.find("type");
    if (type == value.end() || !type->is_string()) return std::nullopt;
    if (*type == "leaf") {
        const auto id = value.find("id");
        if (id == value.end() || !id->is_string()) return std::nullopt;
        return PaneNode::leaf(id->get<std::string>());
    }
    if (*type != "split") return std::nullopt;
    const auto dir = value.find("dir");
    const auto ratio = value.find("ratio");
    const auto first = value.find("first");
    const auto second = value.find("second");
    if (dir == value.end() || ratio == value.end() || first == value.end() ||
        second == value.end()) {
        return std::nullopt;
    }
    // A `dir` that is not a string equals neither letter and is refused here too.
    if (*dir != "h" && *dir != "v") return std::nullopt;
    if (!ratio->is_number()) return std::nullopt;
    auto first_node = node_from_json(*first, depth + 1);
    if (!first_node) return std::nullopt;
    auto second_node = node_from_json(*second, depth + 1);
    if (!second_node) return std::nullopt;
    return PaneNode::split(*dir == "h" ? SplitDir::h : SplitDir::v,
                           static_cast<float>(ratio->get<double>()), std::move(*first_node),
                           std::move(*second_node));
}

}  // namespace

std::string session_json_text(const SessionState& state) {
    Json root = Json::object();
    root["active_tab"] = state.active_tab;
    root["next_tab_id"] = state.next_tab_id;
    Json tabs = Json::array();
    for (const SessionTab& tab : state.tabs) tabs.push_back(tab_to_json(tab));
    root["tabs"] = std::move(tabs);
    if (state.appearance) root["appearance"] = *state.appearance;
    return dump_json_pretty(root);
}

Result<SessionState> parse_session(std::string_view text) {
    Result<Json> parsed = parse_json_strict(text);
    if (!parsed) return parsed.error();
    SessionState state;
    JsonObjectReader reader(*parsed, "session");
    reader.required("active_tab", state.active_tab);
    reader.required("next_tab_id", state.next_tab_id);
    reader.required("tabs", state.tabs);
    reader.optional("appearance", state.appearance);
    if (!reader.ok()) return Error{reader.error()};
    return state;
}

std::optional<SessionState> session_from_json_text(std::string_view text) {
    Result<SessionState> state = parse_session(text);
    if (!state) return std::nullopt;
    return std::move(state).value();
}

std::string session_path() { return data_file_path(kSessionFile); }

// The order protects the old file: it is checked and, if it does not read, copied before the write
// replaces it. When the copy fails, the error returns at once and no new session is written.
Status save_session(const SessionState& state) {
    const std::string path = session_path();
    if (Status made = create_dirs(data_dir()); !made) return made;
    if (path_exists_no_follow(path)) {
        Result<std::string> old = read_whole_file(path);
        if (!old || !session_from_json_text(*old)) {
            Result<std::string> kept =
                keep_unreadable_copy(path, static_cast<int64_t>(unix_time_now()));
            if (!kept) return kept.error();
        }
    }
    return atomic_write(path, session_json_text(state));
}

// A failed read and a failed parse look the same to the caller. Nothing is moved or copied here;
// `save_session` sees to the copy when it next writes.
std::optional<SessionState> load_session() {
    Result<std::string> text = read_whole_file(session_path());
    if (!text) return std::nullopt;
    return session_from_json_text(*text);
}

Json layout_tree_to_json(const PaneNode& tree) {
    Json out = Json::object();
    if (const PaneLeaf* leaf = tree.as_leaf()) {
        out["type"] = "leaf";
        out["id"] = leaf->id;
        return out;
    }
    // Everything that is not a leaf is handled as a split from here on.
    const PaneSplit& split = *tree.as_split();
    out["type"] = "split";
    out["dir"] = split.dir == SplitDir::h ? "h" : "v";
    out["ratio"] = static_cast<double>(split.ratio);
    out["first"] = layout_tree_to_json(*split.first);
    out["second"] = layout_tree_to_json(*split.second);
    return out;
}

std::optional<PaneNode> pane_layout_from_json(const Json& value) {
    return node_from_json(value, 1);
}

}  // namespace tovimar
