#pragma once
// "chrome-toolbar-row": the 40 px row of icon buttons under the title bar, in five groups split
// by separators, with "tb-create-split" in the third. From 1100 px of width it shows
// "tb-organize" and the tool group, below that "tb-more" instead; a row still too narrow for its
// buttons moves some into the More menu rather than cutting one at the edge. A press on the row
// outside the buttons commits a running tab rename.

#include <QColor>
#include <QPointer>
#include <QWidget>
#include <string>
#include <vector>

#include "view/model/toolbar_model.h"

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
    void resizeEvent(QResizeEvent* event) override;

private:
    void build(bool wide);
    void give_way();
    void pressed(const QString& id, ToolbarButton* button);

    QPointer<StoryWorkspace> workspace_;
    std::vector<QWidget*> items_;
    // The row's pieces left to right, each with the widget that shows it.
    struct Piece {
        ToolbarRowItem item;
        QWidget* widget = nullptr;
        QWidget* group = nullptr;
        QWidget* separator = nullptr;  // before the piece's group; none in the first
    };
    std::vector<Piece> pieces_;
    QPointer<ToolbarButton> more_button_;
    std::vector<std::string> moved_;
    QPointer<ToolbarButton> hidden_button_;
    bool built_wide_ = false;
    bool hidden_shown_ = true;
    QColor surface_;
    QColor border_;
};

void install_toolbar(StoryWorkspace& workspace);

}  // namespace tovimar
