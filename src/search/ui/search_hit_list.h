#pragma once
// The search popup's list "search-pop-list": one painted row of 26 px per visible hit (icon, name
// with the query's matches lit, folder, size, modified time), no widget per row. Row elements are
// reached by id through `rect_of` and `id_at`: "search-pop-hit-{i}", "search-pop-name-{i}",
// "search-pop-dir-{i}", i the visible row.

#include <QListView>
#include <functional>
#include <string>
#include <vector>

#include "kit/click_count.h"
#include "search/search_popup.h"

namespace tovimar {

inline constexpr int kSearchHitRowHeight = 26;
inline constexpr int kSearchHitListMaxHeight = 320;

class SearchHitModel;

class SearchHitList : public QListView {
    Q_OBJECT

public:
    explicit SearchHitList(QWidget* parent = nullptr);

    // The rows in the order shown, the selected visible row and the query whose matches are lit.
    void set_rows(std::vector<SearchPopupRow> rows, size_t selected, std::string query);
    size_t row_count() const;

    QRect rect_of(const QString& id) const;
    QString id_at(QPoint point) const;

signals:
    void row_pressed(size_t row);
    void row_double_clicked(size_t row);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    void press(QMouseEvent* event);

    SearchHitModel* model_;
    ClickCounter clicks_;  // a row opens on a series' second click only
};

// The parts of one row, left to right, in the row's own rectangle.
struct SearchHitCells {
    QRect icon;
    QRect name;
    QRect folder;
    QRect size;
    QRect modified;
};
SearchHitCells search_hit_cells(const QRect& row);

}  // namespace tovimar
