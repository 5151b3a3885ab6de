#pragma once
// The controls the settings pages share: a segmented control or a switch whose press becomes an
// update of the workspace; the page sets the shown value back from the settings on every sync.

#include <QString>
#include <functional>

#include "settings/settings_segments.h"

class QWidget;

namespace tovimar {

class KitSwitch;
class SegmentedControl;
class StoryWorkspace;
struct WorkspaceState;

// "seg-{name}" of `segment` with its translated items; a press runs `choose_settings_segment`.
SegmentedControl* settings_segment(StoryWorkspace& workspace, SettingsSegment segment,
                                   QWidget* parent);

// "sw-{name}"; a flip runs `store` with the new state.
KitSwitch* settings_switch(StoryWorkspace& workspace, const QString& name,
                           std::function<void(WorkspaceState&, bool)> store, QWidget* parent);

// Both show what `state` holds.
void sync_settings_segment(SegmentedControl* control, const WorkspaceState& state,
                           SettingsSegment segment);

}  // namespace tovimar
