#pragma once
// The run-command prompt "shell-cmd-overlay": a 560 px card with the folder and selection pills,
// the command input, the placeholder hint, completion buttons "shell-cand-{i}", the five newest
// history rows "shell-hist-{i}", the capture switch "sw-shell-block" and the Cancel and Run
// buttons. Enter in the input runs the line; Esc cancels through the workspace's Escape order;
// the header moves the card.

#include <QPointer>
#include <string>
#include <vector>

#include "kit/overlay_layer.h"

class QLabel;
class QVBoxLayout;

namespace tovimar {

class KitLineEdit;
class KitSwitch;
class StoryWorkspace;

class ShellCommandView : public OverlayLayer {
    Q_OBJECT

public:
    ShellCommandView(StoryWorkspace* workspace, QWidget* parent);

    void sync();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void show_completions(const std::vector<std::string>& names);
    void show_history(const std::vector<std::string>& history);
    void close_silently();

    QPointer<StoryWorkspace> workspace_;
    QWidget* header_ = nullptr;
    QPointer<KitLineEdit> input_;
    QLabel* folder_pill_ = nullptr;
    QLabel* count_pill_ = nullptr;
    QWidget* completions_ = nullptr;
    QVBoxLayout* completion_rows_ = nullptr;
    QLabel* history_title_ = nullptr;
    QWidget* history_ = nullptr;
    QVBoxLayout* history_rows_ = nullptr;
    KitSwitch* capture_ = nullptr;
    std::vector<std::string> shown_completions_;
    std::vector<std::string> shown_history_;
    bool shown_ = false;
};

void install_shell_command_view(StoryWorkspace& workspace);

}  // namespace tovimar
