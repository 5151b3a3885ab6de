#pragma once
// A painted list of one-line choices: each row a label (cut with an ellipsis) and an optional
// hint on its right in the muted colour, the highlighted row filled. It takes no focus; the
// input beside it moves the highlight. Its height follows the rows up to a limit.

#include <QListView>
#include <QString>
#include <vector>

namespace tovimar {

struct ChoiceRow {
    QString label;
    QString hint;  // may be empty
    bool operator==(const ChoiceRow&) const = default;
};

// A list that draws only what its delegate paints: no frame, background, selection or focus,
// hover tracked for the delegate.
void set_up_painted_list(QListView& list);

class ChoiceModel;

class ChoiceList : public QListView {
    Q_OBJECT

public:
    ChoiceList(const QString& id, int row_height, int max_height, QWidget* parent = nullptr);

    // The rows and the highlighted one (clamped to the last); the highlight is kept in sight.
    void set_rows(std::vector<ChoiceRow> rows, size_t highlighted);
    size_t row_count() const;
    QRect row_rect(size_t row) const;

signals:
    void row_pressed(size_t row);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    ChoiceModel* model_;
    int row_height_;
    int max_height_;
};

}  // namespace tovimar
