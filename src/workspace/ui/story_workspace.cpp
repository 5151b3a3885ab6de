#include "workspace/ui/story_workspace.h"

#include <QMetaObject>
#include <QVBoxLayout>
#include <QWidget>

namespace tovimar {

StoryWorkspace::StoryWorkspace(WorkspaceState state, QWidget* view)
    : QObject(view), state_(std::move(state)), view_(view) {
    view->setObjectName("workspace-root");
    view->setAttribute(Qt::WA_StyledBackground);
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    center_ = new QWidget(view);
    center_->setObjectName("workspace-center");
    layout->addWidget(center_, 1);
}

void StoryWorkspace::update(const std::function<void(WorkspaceState&)>& change) {
    change(state_);
    if (refresh_queued_) return;
    refresh_queued_ = true;
    QMetaObject::invokeMethod(this, &StoryWorkspace::refresh, Qt::QueuedConnection);
}

void StoryWorkspace::refresh() {
    refresh_queued_ = false;
    emit refreshed();
}

StoryWorkspace* build_story_workspace(AppSettings settings, QWidget* parent) {
    auto* view = new QWidget(parent);
    WorkspaceState state;
    state.current_settings = std::move(settings);
    return new StoryWorkspace(std::move(state), view);
}

}  // namespace tovimar
