#pragma once
// The bottom dock's list of one search pane's hits, read straight from the pane and painted a
// row at a time: a new set of 50,000 hits costs a scroll range and the rows on screen, not a
// layout pass over every hit.

#include <QAbstractScrollArea>
#include <QString>
#include <cstdint>
#include <memory>

namespace tovimar {

struct MidColumnPanel;

class SearchHitsList : public QAbstractScrollArea {
public:
    explicit SearchHitsList(QWidget* parent = nullptr);

    // Shows this pane's hits (none for no pane); repaints only when the pane or its hits changed.
    void show_hits(std::shared_ptr<MidColumnPanel> pane);
    size_t size() const;
    // The shown name of row `row`, for tests.
    QString row_name(size_t row) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    struct Key {
        const void* pane = nullptr;
        const void* hits = nullptr;
        size_t count = 0;
        uint64_t generation = 0;
        bool operator==(const Key&) const = default;
    };
    void update_scroll_range();
    // The row under a point of the viewport, or -1.
    int64_t row_at(int y) const;

    std::shared_ptr<MidColumnPanel> pane_;
    Key key_;
    int64_t hovered_ = -1;
};

}  // namespace tovimar
