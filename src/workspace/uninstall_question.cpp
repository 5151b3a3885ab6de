/*
 * Puts the uninstall question into the workspace state and, once confirmed, runs the start
 * function registered beforehand.
 */
#include "workspace/uninstall_question.h"

#include "data/translation.h"

namespace tovimar {
namespace {

// A function-local static is built on first use, so registering does not depend on initialization
// order.
std::function<void()>& start_hook() {
    static std::function<void()> start;
    return start;
}

}  // namespace

void ask_uninstall(WorkspaceState& state) {
    state.pending_confirm = PendingConfirm{
        tr("Uninstall Tovimar"),
        tr("This removes the program and its Data folder with your settings, sessions and the "
           "app's trash. Continue?"),
        std::string(kUninstallConfirm)};
}

void set_uninstall_start(std::function<void()> start) { start_hook() = std::move(start); }

void uninstall_confirmed(WorkspaceState&) {
    // Calling an empty std::function would throw, so without a registered start this does nothing.
    if (start_hook()) start_hook()();
}

}  // namespace tovimar
