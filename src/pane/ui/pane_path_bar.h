#pragma once
// The path bar "path-bar-{id}", 36 px, with a 2 px accent bar along its top while the pane is
// active. Browsing: the root piece with the drive picker, "..." when leading pieces were left
// out, one button per folder with a chevron listing the folders beside it, the blank area that
// starts editing, and the Filter, Sort and More buttons. Editing: the input "path-edit-{id}".
// What the user does goes to the pane through `act`.

#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/stroke_icon.h"
#include "pane/mid_column_panel.h"
#include "pane/pane_breadcrumbs.h"
#include "pane/ui/pane_act.h"

class QHBoxLayout;
class QMenu;

namespace tovimar {

class IconButton;
class KitLineEdit;

class PanePathBar : public QWidget {
    Q_OBJECT

public:
    PanePathBar(std::shared_ptr<MidColumnPanel> pane, PaneAct act, QWidget* parent);

    void sync(bool active, float window_width);
    KitLineEdit* path_input() const { return input_; }
    // A right click on the root label or a folder piece: its folder and the pointer's position.
    std::function<void(const std::string& folder, QPoint global)> on_folder_menu;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuild_pieces();
    void add_piece(const QString& name, const BreadcrumbSegment& piece, bool root, bool last);
    IconButton* add_dropdown(const QString& name, StrokeIcon icon, int side, const QString& tip,
                             std::function<void(QMenu*)> fill);
    void sync_edit();

    std::shared_ptr<MidColumnPanel> pane_;
    PaneAct act_;
    QWidget* crumbs_;
    QHBoxLayout* crumbs_layout_;
    KitLineEdit* input_;
    QWidget* anchor_;  // where the mascot perches on this pane
    FittedBreadcrumbs shown_;
    std::vector<IconButton*> dropdowns_;  // turned while their menu is the open one
    bool active_ = false;
    bool built_ = false;
};

}  // namespace tovimar
