#pragma once
// A centre area on real pane models whose locations are set directly (no listing starts), inside
// a temporary Data folder.

#include <memory>
#include <string>

#include "pane/mid_column_panel.h"
#include "support/temp_data_dir.h"
#include "workspace/center_shell.h"

namespace tovimar::testing {

inline PaneFactory located_pane_factory(std::shared_ptr<PaneSelection> model) {
    return [model](const std::string& id, std::string_view location,
                   const MidColumnPanel* settings_from) {
        auto pane = std::make_shared<MidColumnPanel>(new_mid_column_panel(id, model, {}, {"/"}));
        pane->location.current_location = std::string(location);
        if (settings_from) pane->app = settings_from->app;
        return pane;
    };
}

struct CenterFixture {
    TempDataDir data;
    std::shared_ptr<PaneSelection> model = std::make_shared<PaneSelection>();
    CenterShell shell{model, located_pane_factory(model), "/"};
};

}  // namespace tovimar::testing
