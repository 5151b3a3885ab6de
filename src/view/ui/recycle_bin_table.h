#pragma once
// The Recycle Bin dialog's table body "trash-tbl-body": only the rows in sight are painted, so a
// bin of many thousand items scrolls as fast as one of ten. Row i is "trash-row-{i}"; a press on
// a row hands its key to `on_toggle`.

#include <QWidget>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "view/model/recycle_bin_rows.h"

class QScrollBar;

namespace tovimar {

class RecycleBinTable : public QWidget {
    Q_OBJECT

public:
    explicit RecycleBinTable(QWidget* parent = nullptr);

    void set_rows(std::vector<RecycleBinRow> rows, std::optional<std::string> empty_line);
    size_t row_count() const { return rows_.size(); }
    // Where row "trash-row-{i}" is painted; empty for another id.
    QRect rect_of(const QString& id) const;

    std::function<void(const std::string& key)> on_toggle;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QRect row_rect(size_t row) const;
    std::optional<size_t> row_at(QPoint point) const;
    void update_range();

    QScrollBar* bar_;
    std::vector<RecycleBinRow> rows_;
    std::optional<std::string> empty_line_;
    std::optional<size_t> hover_;
};

}  // namespace tovimar
