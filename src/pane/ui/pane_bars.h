#pragma once
// The bars between a pane's path bar and its file list: the search bar of
// search panes, the filter bar and the find bar. Filter and find fields are
// painted texts, not inputs, so their typing stays with the pane's keys.

#include <QWidget>
#include <memory>

#include "pane/mid_column_panel.h"
#include "pane/ui/pane_act.h"

class QLabel;
class QLineEdit;
class QToolButton;

namespace tovimar {

class ToggleChip;
class BarField;
class CloseBox;

class FilterBar : public QWidget {
    Q_OBJECT

public:
    FilterBar(std::shared_ptr<MidColumnPanel> pane, QWidget* parent);
    // Shown while filter mode is on or the filter text is not empty.
    void sync();

signals:
    void smart_case_pressed();
    void regex_pressed();
    void close_pressed();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::shared_ptr<MidColumnPanel> pane_;
    BarField* field_;
    ToggleChip* smart_;
    ToggleChip* regex_;
};

class FindBar : public QWidget {
    Q_OBJECT

public:
    FindBar(std::shared_ptr<MidColumnPanel> pane, QWidget* parent);
    // Shown while find mode is on or the find text is not empty.
    void sync();
    QString count_text() const;

signals:
    void previous_pressed();
    void next_pressed();
    void close_pressed();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::shared_ptr<MidColumnPanel> pane_;
    BarField* field_;
    QLabel* count_;
};

class SearchBar : public QWidget {
    Q_OBJECT

public:
    SearchBar(std::shared_ptr<MidColumnPanel> pane, PaneAct act, QWidget* parent);
    // Shown in search panes; the input follows the query unless it holds the
    // focus. What the user types runs the search; Enter hands the keyboard to
    // the list.
    void sync();
    QLineEdit* input() const { return input_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    std::shared_ptr<MidColumnPanel> pane_;
    PaneAct act_;
    QLineEdit* input_;
};

}  // namespace tovimar
