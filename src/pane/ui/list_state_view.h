#pragma once
// The state a pane's file list shows over its rows: the loading skeleton, the
// error state, the filter that hides every row and the empty folder. It covers
// the list wrapper.

#include <QWidget>
#include <memory>

#include "pane/list_state.h"
#include "pane/mid_column_panel.h"

class QLabel;
class QPushButton;
class QTimer;
class QVBoxLayout;

namespace tovimar {

class ListStateView : public QWidget {
    Q_OBJECT

public:
    ListStateView(std::shared_ptr<MidColumnPanel> pane, QWidget* parent);

    // Shows the state that applies (hidden for none).
    void sync();
    ListState state() const { return state_; }

signals:
    void retry_pressed();
    void admin_pressed();
    void clear_filter_pressed();
    void new_folder_pressed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void rebuild();

    std::shared_ptr<MidColumnPanel> pane_;
    ListState state_ = ListState::none;
    QString shown_key_;
    QWidget* content_ = nullptr;
    QTimer* wake_;  // syncs again when the state changes by time alone
};

}  // namespace tovimar
