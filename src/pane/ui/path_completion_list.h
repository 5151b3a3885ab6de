#pragma once
// The completion list "path-cmp-{id}" under the path bar while it is edited: one 22 px row
// "path-cmp-{id}-{n}" per completion, a folder as "name/" in the text colour, a file in the
// muted colour; at most 220 px high, scrolling. It never takes the keyboard from the input.

#include <QScrollArea>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "pane/mid_column_panel.h"

class QVBoxLayout;

namespace tovimar {

class PathCompletionList : public QScrollArea {
    Q_OBJECT

public:
    PathCompletionList(std::shared_ptr<MidColumnPanel> pane,
                       std::function<void(const std::string& path)> chosen, QWidget* parent);

    // Shown while the edit is open and has completions, `top` px from the parent's top, over
    // the parent's full width.
    void sync(int top);

private:
    std::shared_ptr<MidColumnPanel> pane_;
    std::function<void(const std::string&)> chosen_;
    QWidget* rows_;
    QVBoxLayout* rows_layout_;
    std::vector<PathCompletion> shown_;
};

}  // namespace tovimar
