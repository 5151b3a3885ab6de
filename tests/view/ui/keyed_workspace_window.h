/*
 * Lets tests drive a workspace window by keyboard. start_keyed fills the temp folder, ties
 * handlers and keys to the fixture's dispatcher, hooks the key filter into the application and
 * waits for the active pane to list the folder. Tests then send keys and read the outcome through
 * state() and active().
 */
#pragma once
// The real workspace window with the built-in key map and the program's key filter, its active
// pane on a temp folder that holds the given names (each holding "x").

#include <QApplication>
#include <QTest>
#include <initializer_list>
#include <memory>

#include "commands/action_dispatcher.h"
#include "commands/command_context.h"
#include "commands/installed_keys.h"
#include "commands/key_map.h"
#include "commands/ui/key_event_filter.h"
#include "pane/pane_navigation.h"
#include "support/temp_dir.h"
#include "view/ui/workspace_window.h"
#include "workspace/ui/workspace_handlers.h"

namespace tovimar::testing {

class KeyedWorkspaceWindowTest : public WorkspaceWindowTest {
protected:
    void start_keyed(std::initializer_list<const char*> names) {
        for (const char* name : names) tree.write(name, "x");
        window->setProperty(key_context_property, "Workspace");
        install_workspace_handlers(*workspace, dispatcher);
        install_keys({build_key_map(builtin_key_hints()), builtin_key_hints()});
        filter = std::make_unique<KeyEventFilter>(dispatcher);
        qApp->installEventFilter(filter.get());
        workspace->update([this](WorkspaceState&) {
            if (PanePtr pane = active()) navigate_pane(*pane, tree.path());
        });
        // The listing arrives later. Comparing counts is enough because the folder holds nothing
        // but the given names.
        QTRY_VERIFY(active() && active()->listing.rows.size() == names.size());
        workspace->view()->setFocus();
    }
    // The filter is null if start_keyed never ran. WorkspaceWindowTest::TearDown is not called
    // from here, so a derived fixture calls it itself.
    void TearDown() override {
        if (filter) qApp->removeEventFilter(filter.get());
    }

    PanePtr active() const { return active_pane_entity(workspace->state()); }
    const WorkspaceState& state() const { return workspace->state(); }

    TempDir tree;
    ActionDispatcher dispatcher;
    // Declared after the dispatcher it was built with, and so destroyed before it.
    std::unique_ptr<KeyEventFilter> filter;
};

}  // namespace tovimar::testing
