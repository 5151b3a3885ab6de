/*
 * Builds the function that makes panes for the centre and picks the location used when none is
 * known. Every pane made by one factory shares its pane model and jobs, and reaches the workspace
 * through a weak link, so a pane never keeps the workspace alive.
 */
#include "workspace/center_panes.h"

#include "ops/open_with.h"
#include "pane/pane_navigation.h"
#include "pane/pane_operations.h"
#include "platform/mounts.h"
#include "platform/paths.h"

namespace tovimar {

PaneFactory make_center_pane_factory(std::shared_ptr<PaneSelection> pane_model, PaneJobs jobs,
                                     std::weak_ptr<PaneWorkspaceLink> workspace) {
    return [pane_model = std::move(pane_model), jobs = std::move(jobs),
            workspace = std::move(workspace)](const std::string& id, std::string_view location,
                                              const MidColumnPanel* settings_from) {
        auto pane = std::make_shared<MidColumnPanel>(new_mid_column_panel(id, pane_model, jobs));
        pane->workspace = workspace;
        // The pane arrives as an argument instead of being captured: a shared pointer to it in its
        // own hook would keep it alive for good. Once the workspace is gone, the drop does
        // nothing.
        pane->hooks.start_drop = [workspace](MidColumnPanel& target, PaneDrop drop) {
            if (const std::shared_ptr<PaneWorkspaceLink> link = workspace.lock()) {
                link->drop_items(target.id, std::move(drop));
            }
        };
        pane->hooks.open_with_system = [workspace](OpenWithSystemRequest request) {
            if (const std::shared_ptr<PaneWorkspaceLink> link = workspace.lock()) {
                link->open_file(std::move(request.path));
            }
        };
        pane->hooks.invoke_open_with = [](const std::string& handler, const std::string& path) {
            invoke_open_with(handler, path);
        };
        // The hooks are set before either branch gives the pane its first location.
        if (settings_from) {
            adopt_pane_settings(*pane, *settings_from, location, true);
        } else {
            navigate_pane(*pane, location);
        }
        return pane;
    };
}

std::string first_drive_location() {
    const std::vector<std::string> roots = list_drive_roots();
    return roots.empty() ? std::string("/") : PathRules::folder_location(roots.front());
}

}  // namespace tovimar
