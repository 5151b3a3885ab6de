#pragma once
// A page of the settings window: built the first time it is shown, then kept and brought up to
// date from the workspace on every refresh while it is shown.

#include <QWidget>
#include <functional>

namespace tovimar {

class StoryWorkspace;
struct WorkspaceState;

class SettingsPage : public QWidget {
public:
    using QWidget::QWidget;
    virtual void sync(const WorkspaceState& state) = 0;
};

using SettingsPageFactory = std::function<SettingsPage*(StoryWorkspace& workspace, QWidget* parent)>;

}  // namespace tovimar
