/*
 * Turns presses on settings controls into updates of the workspace. The two builders make a
 * control and connect its signal to a handler that calls `StoryWorkspace::update`; neither sets
 * the value shown at first, so a page has to sync the control before it is right.
 */
#include "settings/ui/settings_page_controls.h"

#include <QPointer>

#include "data/translation.h"
#include "kit/kit_switch.h"
#include "kit/qt_text.h"
#include "kit/segmented_control.h"
#include "settings/settings_controls.h"
#include "settings/ui/appearance_follow.h"
#include "workspace/ui/story_workspace.h"

namespace tovimar {

SegmentedControl* settings_segment(StoryWorkspace& workspace, SettingsSegment segment,
                                   QWidget* parent) {
    const SegmentSpec spec = segment_spec(segment);
    QStringList labels;
    for (std::string_view label : spec.labels) labels << qs(tr(label));
    auto* control = new SegmentedControl(qsv(spec.name), labels, parent);
    // The handler checks this pointer, so a press after the workspace is gone does nothing.
    const QPointer<StoryWorkspace> handle = &workspace;
    QObject::connect(control, &SegmentedControl::selected, control, [handle, segment](int index) {
        if (!handle) return;
        handle->update([segment, index](WorkspaceState& s) {
            choose_settings_segment(s, segment, static_cast<uint32_t>(index), note_now());
        });
        // Index 2 is the third item; the question goes out after the choice was passed to
        // `update`.
        if (segment == SettingsSegment::appearance_mode && index == 2) ask_system_appearance(*handle);
    });
    return control;
}

KitSwitch* settings_switch(StoryWorkspace& workspace, const QString& name,
                           std::function<void(WorkspaceState&, bool)> store, QWidget* parent) {
    auto* control = new KitSwitch(name, parent);
    const QPointer<StoryWorkspace> handle = &workspace;
    QObject::connect(control, &KitSwitch::toggled, control,
                     [handle, store = std::move(store)](bool on) {
                         // The inner lambda borrows `store` and `on`, so it has to run before this
                         // handler returns.
                         if (handle) handle->update([&](WorkspaceState& s) { store(s, on); });
                     });
    return control;
}

void sync_settings_segment(SegmentedControl* control, const WorkspaceState& state,
                           SettingsSegment segment) {
    control->set_current(static_cast<int>(segment_index(state.current_settings, segment)));
}

}  // namespace tovimar
