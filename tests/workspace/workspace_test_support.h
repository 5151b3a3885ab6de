#pragma once
// A workspace state whose centre area runs on real pane models (no listing starts), inside a
// temporary Data folder.

#include <memory>
#include <string>
#include <vector>

#include "center_test_support.h"
#include "workspace/workspace_state.h"

namespace tovimar::testing {

struct WorkspaceFixture {
    TempDataDir data;
    WorkspaceState state;
    NoteNow now{};

    WorkspaceFixture() {
        state.pane_selection = std::make_shared<PaneSelection>();
        state.center_shell = std::make_shared<CenterShell>(
            state.pane_selection, located_pane_factory(state.pane_selection), "/");
    }
    CenterShell& shell() { return *state.center_shell; }
    // tab1 … tab{count}; the last one is active.
    void open_tabs(int count) {
        for (int i = 1; i < count; ++i) shell().new_workspace_tab();
    }
    std::vector<std::string> labels() {
        std::vector<std::string> out;
        for (const WorkspaceTab& tab : shell().tabs) out.push_back(tab.label);
        return out;
    }
};

}  // namespace tovimar::testing
