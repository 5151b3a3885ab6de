/*
 * Builds a pane model and fills its view from the Yazi configuration. new_mid_column_panel moves
 * its arguments in, places the pane on the first drive root, applies the loaded settings and wires
 * the folder-size and tree hooks. apply_yazi_view_settings overwrites just the view fields the
 * configuration covers.
 */
#include "pane/mid_column_panel.h"

#include <charconv>

#include "data/utf8.h"
#include "pane/file_tree.h"
#include "pane/folder_size.h"
#include "platform/paths.h"

namespace tovimar {

namespace {

// The whole trimmed text must be a decimal number: "5" gives 5, while "5x", "-1", an empty text or
// a number too large for unsigned gives 0.
unsigned parse_unsigned_or_zero(std::string_view text) {
    text = trim_white_space(text);
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) return 0;
    return value;
}

// Tests each trimmed piece of the comma list before looking for an end, so the last piece counts
// too. The match is exact: "scroll, click" passes, "Click" does not.
bool names_click(std::string_view mouse_events) {
    while (true) {
        const size_t comma = mouse_events.find(',');
        if (trim_white_space(mouse_events.substr(0, comma)) == "click") return true;
        if (comma == std::string_view::npos) return false;
        mouse_events.remove_prefix(comma + 1);
    }
}

}  // namespace

void apply_yazi_view_settings(PaneViewSettings& view, const YaziConfig& config) {
    view.show_hidden = config.show_hidden;
    view.folders_first = config.sort_dir_first;
    view.line_mode = config.linemode;
    view.sort_mode = parse_sort_key(config.sort_by);
    view.ascending = sort_ascending_flag(config.sort_by, config.sort_reverse);
    view.case_sensitive_sort = config.sort_sensitive == "true";
    view.mouse_click = names_click(config.mouse_events);
    view.scroll_margin = parse_unsigned_or_zero(config.scrolloff);
}

MidColumnPanel new_mid_column_panel(std::string id, std::shared_ptr<PaneSelection> selection,
                                    PaneJobs jobs, std::vector<std::string> drive_roots) {
    MidColumnPanel pane;
    pane.id = std::move(id);
    pane.pane_selection = std::move(selection);
    pane.jobs = std::move(jobs);
    // Copied before drive_roots is moved from below; the order matters.
    const std::string first_root = drive_roots.empty() ? "/" : drive_roots.front();
    pane.location.root_label = first_root;
    pane.location.current_location = PathRules::folder_location(first_root);
    pane.location.drive_roots = std::move(drive_roots);
    apply_yazi_view_settings(pane.view, load_yazi_config());
    const auto now = PaneClock::now();
    pane.work.last_auto_refresh = now;
    pane.work.folder_size_not_before = now;
    // The pane comes in as an argument; capturing the local `pane` could leave a dangling
    // reference after the return.
    pane.hooks.start_folder_size = [](MidColumnPanel& p) {
        start_folder_size(p, PaneClock::now());
    };
    pane.hooks.clear_tree_state = clear_tree_state;
    pane.hooks.build_tree_rows = rebuild_tree_rows;
    return pane;
}

std::optional<RemoteTarget> pane_remote_location(const MidColumnPanel& pane) {
    if (const auto* remote = std::get_if<RemoteFolderSource>(&pane.location.source)) {
        return remote->target;
    }
    return std::nullopt;
}

}  // namespace tovimar
