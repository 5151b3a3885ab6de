/*
 * Lays out the mouse, safety and startup settings as three cards of segmented controls and
 * switches. Two local helpers in the constructor create each control and record it together with
 * the setting it stands for. A change by the user goes into the workspace state, and sync uses the
 * recorded pairs to bring the controls back in line with that state. The page has no other state
 * of its own.
 */
#include "settings/ui/behavior_page.h"

#include <QVBoxLayout>
#include <array>

#include "data/translation.h"
#include "kit/kit_switch.h"
#include "kit/qt_text.h"
#include "kit/segmented_control.h"
#include "kit/settings_blocks.h"
#include "settings/settings_save.h"
#include "settings/ui/settings_page_controls.h"
#include "workspace/ui/story_workspace.h"

namespace tovimar {
namespace {

using Flag = bool AppSettings::*;

class BehaviorPage : public SettingsPage {
public:
    BehaviorPage(StoryWorkspace& workspace, QWidget* parent) : SettingsPage(parent) {
        setObjectName("settings-page-behavior");
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        column->addWidget(settings_page_header("Behavior", "How clicks, drags and deletes behave.", this));
        // Creates a segmented control and records it for sync. Capturing by reference is fine
        // because the helper is called just inside this constructor; it must not be stored or
        // connected to a signal.
        const auto segment = [&](SettingsSegment which) {
            SegmentedControl* control = settings_segment(workspace, which, this);
            segments_.push_back({which, control});
            return control;
        };
        // Creates a switch for one boolean setting. Its handler outlives the constructor, so it
        // captures the member pointer by value and gets the state as an argument on each flip.
        const auto flag = [&](const char* name, Flag key) {
            KitSwitch* control = settings_switch(
                workspace, name,
                [key](WorkspaceState& s, bool on) {
                    s.current_settings.*key = on;
                    // Runs on each flip, straight after the new value is stored, so the page needs
                    // no separate step to confirm changes.
                    save_settings_and_apply(s);
                },
                this);
            switches_.push_back({key, control});
            return control;
        };
        // The translation function is written with its namespace because inside a QObject class
        // the plain name would find QObject::tr instead.
        column->addWidget(settings_card_rows(
            qs(tovimar::tr("Mouse")), {},
            {settings_row("Single click on an item", "Double-click always opens",
                          segment(SettingsSegment::click)),
             settings_row("Drag between panes",
                          "Drag onto a folder follows the usual rule (Shift = move, Ctrl = copy)",
                          segment(SettingsSegment::drag)),
             settings_row("Middle-click a folder", {}, segment(SettingsSegment::midclick))},
            this));
        column->addWidget(settings_card_rows(
            qs(tovimar::tr("Safety")), {},
            {settings_row("Delete key", "Shift+Delete always asks before a permanent delete",
                          segment(SettingsSegment::delkey)),
             settings_row("Confirm before closing a tab with running tasks", {},
                          flag("close-busy", &AppSettings::confirm_close_busy)),
             settings_row("Show a toast when a background task finishes", {},
                          flag("toast-done", &AppSettings::toast_on_done))},
            this));
        column->addWidget(settings_card_rows(
            qs(tovimar::tr("Startup")), {},
            {settings_row("Launch privileges",
                          "Administrator can read protected folders; asks for your password (pkexec)",
                          segment(SettingsSegment::priv)),
             settings_row("Restore last session", "Tabs, panes, and dock sizes",
                          flag("restore", &AppSettings::restore_session))},
            this));
    }

    void sync(const WorkspaceState& state) override {
        // Controls are matched to settings by the recorded pairs, not by their place on the page,
        // so rows can be moved between cards without a change here.
        for (const auto& [which, control] : segments_) sync_settings_segment(control, state, which);
        for (const auto& [key, control] : switches_) control->set_on(state.current_settings.*key);
    }

private:
    // Filled by the constructor's helpers and not changed afterwards. The controls belong to their
    // Qt parents, so these are plain pointers.
    std::vector<std::pair<SettingsSegment, SegmentedControl*>> segments_;
    std::vector<std::pair<Flag, KitSwitch*>> switches_;
};

}  // namespace

SettingsPage* build_behavior_page(StoryWorkspace& workspace, QWidget* parent) {
    return new BehaviorPage(workspace, parent);
}

}  // namespace tovimar
