#pragma once
// A workspace for reach tables: two tabs, two panes on a temp folder with the cursor on a
// folder, and `observe`, a text of everything the user could see change.

#include <sstream>
#include <string>

#include "command_fixture.h"

namespace tovimar::testing {

// Two tabs, two panes on a temp folder, the cursor on a folder, a frecency file.
struct ReachFixture : CommandFixture {
    ReachFixture() {
        dir.write("a.txt", "a");
        dir.write("b.txt", "b");
        dir.write("sub/c.txt", "c");
        data.write("frecency.json", R"([{"path": ")" + dir.path() + R"("}])");
        shell().new_workspace_tab();
        point_at("sub", true);
    }
    // Recycling runs on the operation worker: it ends before the folder goes.
    ~ReachFixture() { pump(); }
};

inline std::string observe(const WorkspaceState& s) {
    std::ostringstream out;
    out << "status=" << s.notes.status_message() << '\n';
    for (const bool flag :
         {s.goto_prefix_pending, s.spotter_open, s.palette_open, s.keymap_open, s.bulk_rename_open,
          s.bulk_create_open, s.run_command_open, s.opener_rules_open, s.remote_form_open,
          s.quick_look_open, s.search_popup.open, s.activity_open, s.trash_open, s.settings_open,
          s.quit_requested, s.pending_confirm.has_value(), s.list_picker.has_value(),
          s.spotter_listing != nullptr, s.recent_dirs_listing != nullptr,
          s.tab_rename_target.has_value(), s.pending_request.has_value(),
          s.pane_selection->tab_close_request.has_value(), s.command_runs.pending(),
          s.bottom_dock_toggle_deferred,
          s.dock_layout.is_open(DockPlacement::left), s.dock_layout.is_open(DockPlacement::right),
          s.dock_layout.is_open(DockPlacement::bottom)}) {
        out << flag;
    }
    out << "\nops=" << s.tracked_ops.tasks.size() << " sort=" << s.yazi_config.sort_by
        << " reverse=" << s.yazi_config.sort_reverse << " hidden=" << s.yazi_config.show_hidden
        << " theme=" << s.theme_mode << "\ntabs=";
    for (const WorkspaceTab& tab : s.center_shell->tabs) out << tab.label << ',';
    out << " active=" << s.center_shell->active << " pane=" << s.pane_selection->active_pane_id;
    for (const PanePtr& pane : s.center_shell->pane_entities_in_tree_order()) {
        const PaneSelectionState& sel = pane->select;
        out << "\n" << pane->id << " at " << pane->location.current_location << " cursor="
            << (sel.cursor ? sel.cursor->path : "-") << " selected=" << sel.selection.size()
            << " modes=" << sel.filter_mode << sel.find_mode << sel.visual_mode
            << " rename=" << pane->rename.target.value_or("-")
            << " view=" << int(pane->view.view_mode) << " sort=" << int(pane->view.sort_mode)
            << (pane->view.ascending ? "+" : "-");
    }
    return out.str();
}

}  // namespace tovimar::testing
