#pragma once
// The rows that show background tasks and finished operations: the Activity popover's task
// cards "bg-task-{id}" (Cancel "bg-cancel-{id}" while running), the bottom dock's task rows
// (Cancel "bd-cancel-{id}") and its log rows. Each is built from the task or entry as it is now.

#include <QWidget>
#include <cstdint>
#include <functional>

#include "ops/background_tasks.h"
#include "ops/notifications.h"
#include "kit/stroke_icon.h"

namespace tovimar {

using CancelTask = std::function<void(uint64_t task_id)>;

// A 4 px bar with 2 px corners: the track, and the fill at `percent` of the width.
class TaskBar : public QWidget {
public:
    TaskBar(uint64_t percent, QColor fill, QWidget* parent = nullptr);
    uint64_t percent() const { return percent_; }
    QColor fill() const { return fill_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    uint64_t percent_;
    QColor fill_;
};

// The popover's card of one task.
QWidget* render_task_card(const BackgroundTask& task, const CancelTask& cancel, QWidget* parent);

// The bottom dock's row of one task.
QWidget* render_bottom_task_row(const BackgroundTask& task, const CancelTask& cancel,
                                QWidget* parent);

// The bottom dock's row of one history entry; an undone entry's title is muted.
QWidget* render_history_row(const HistoryEntry& entry, QWidget* parent);

// A warning triangle when the entry has a detail, else a check in a circle, at `px`.
QPixmap history_icon(const HistoryEntry& entry, int px, qreal device_ratio);

StrokeIcon task_kind_stroke_icon(std::string_view kind_word);

}  // namespace tovimar
