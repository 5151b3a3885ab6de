#pragma once
// "chrome-toolbar-row": the 40 px row of icon buttons under the title bar, in five groups split
// by separators, with "tb-create-split" in the third. From 1100 px of width it shows
// "tb-organize" and the tool group, below that "tb-more" instead. A press on the row outside
// the buttons commits a running tab rename.

#include <QColor>
#include <QPointer>
#include <QWidget>
#include <vector>

namespace tovimar {

class StoryWorkspace;
class ToolbarButton;

class Toolbar : public QWidget {
    Q_OBJECT

public:
    explicit Toolbar(StoryWorkspace* workspace, QWidget* parent = nullptr);

    void sync();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void build(bool wide);
    void pressed(const QString& id, ToolbarButton* button);

    QPointer<StoryWorkspace> workspace_;
    std::vector<QWidget*> items_;
    QPointer<ToolbarButton> hidden_button_;
    bool built_wide_ = false;
    bool hidden_shown_ = true;
    QColor surface_;
    QColor border_;
};

void install_toolbar(StoryWorkspace& workspace);

}  // namespace tovimar
