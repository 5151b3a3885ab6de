#pragma once
// The bottom dock's panel "bottom-dock" (title "Tasks"): the tabs "bd-tab-0" Tasks (with the
// number of running tasks as a badge), "bd-tab-1" Search results and "bd-tab-2" Log, the button
// "bd-collapse" that takes the dock away after the current event, and the body "bd-body" with
// the task rows, the hits of the first search pane in split-tree order, or the history newest
// first. The hits are a virtual list read straight from the pane, so a search of 50,000 hits
// costs what is on screen. Its only own state is the active tab.

#include <QPointer>
#include <QWidget>
#include <string>

class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

namespace tovimar {

class PillLabel;
class SearchHitsList;
class StoryWorkspace;
struct WorkspaceState;

class BottomDockPanel : public QWidget {
public:
    BottomDockPanel(StoryWorkspace* workspace, QWidget* parent = nullptr);

    void sync();
    int active_tab() const { return active_; }
    // How often a list of rows was built anew, for tests and the benchmark.
    size_t builds() const { return builds_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void select_tab(int index);
    void sync_rows(const WorkspaceState& state);

    QPointer<StoryWorkspace> workspace_;
    int active_ = 0;
    QWidget* tabs_[3] = {nullptr, nullptr, nullptr};
    PillLabel* running_badge_ = nullptr;
    QStackedWidget* body_ = nullptr;
    QScrollArea* rows_area_ = nullptr;
    SearchHitsList* hits_ = nullptr;
    std::string shown_key_;
    size_t builds_ = 0;
};

void install_bottom_dock(StoryWorkspace& workspace);

}  // namespace tovimar
