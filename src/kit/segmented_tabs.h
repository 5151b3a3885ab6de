#pragma once
// The kit's segmented tab control "seg-{name}": a 28 px pill in `chrome` holding one 24 px
// segment per label ("seg-{name}-{i}"); the selected one sits on `bg` in `text`, weight 600, the
// others in `muted` with `hover` under the pointer. A press emits `selected` (the owner redraws).

#include <QStringList>
#include <QWidget>
#include <vector>

namespace tovimar {

class SegmentedTabs : public QWidget {
    Q_OBJECT

public:
    SegmentedTabs(const QString& name, const QStringList& labels, QWidget* parent = nullptr);

    void set_labels(const QStringList& labels);
    void set_current(int index);

signals:
    void selected(int index);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<QWidget*> segments_;
    int current_ = 0;
};

}  // namespace tovimar
