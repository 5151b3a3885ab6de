#pragma once
// The kit's segmented control "seg-{name}": a 28 px pill in `chrome` holding one 24 px item per
// label ("seg-{name}-{i}"); the selected one sits on `bg` in `text`, weight 600, with the small
// shadow, the others in `muted` with `hover` under the pointer. A left press on any item, the
// selected one too, emits `selected`; the control keeps no choice of its own: the owner stores
// the value and sets the shown index back.

#include <QStringList>
#include <QWidget>
#include <vector>

#include "kit/turns_texts.h"

namespace tovimar {

class SegmentedControl : public QWidget, public TurnsTexts {
    Q_OBJECT

public:
    SegmentedControl(const QString& name, const QStringList& labels, QWidget* parent = nullptr);

    void set_labels(const QStringList& labels);
    QStringList labels() const;
    void turn_texts(const TextTurn& turn) override;
    // An index that names no item leaves every item unselected.
    void set_current(int index);
    int current() const { return current_; }

signals:
    void selected(int index);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<QWidget*> items_;
    int current_ = -1;
};

}  // namespace tovimar
