#pragma once
// The thin footer strip at the bottom of a list overlay: 32 px high, the surface colour, a 1 px
// top border, 12 px padding either side, children in a row, centred, 14 px apart. Its helpers
// add a key cap with its word, and small muted texts (12 px).

#include <QLabel>
#include <QWidget>

class QHBoxLayout;

namespace tovimar {

// A key cap followed by its (already translated) word, 4 px apart.
QWidget* key_hint(const QString& key, const QString& word, QWidget* parent);

class OverlayFoot : public QWidget {
    Q_OBJECT

public:
    OverlayFoot(const QString& id, QWidget* parent = nullptr);

    QHBoxLayout* row() const { return row_; }
    // A key cap followed by its (already translated) word, 4 px apart.
    void add_key_hint(const QString& key, const QString& word);
    // A muted text.
    QLabel* add_text(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QHBoxLayout* row_;
};

}  // namespace tovimar
