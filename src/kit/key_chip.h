#pragma once
// The kit's one key cap: 20 px high, at least 20 px wide, 5 px either side of the text, 4 px
// corners, a 1 px border widened to 2 px at the bottom, the kit's monospace font at 11 px, one
// line. It paints in `bg`, `border` and `muted` of the palette applied at the time.

#include <QColor>
#include <QWidget>
#include <optional>

namespace tovimar {

class KeyChip : public QWidget {
    Q_OBJECT

public:
    explicit KeyChip(const QString& text, QWidget* parent = nullptr);

    const QString& text() const { return text_; }
    // Fixed colours instead of the palette's (a cap on a raised panel).
    void set_colors(QColor background, QColor border, QColor text);
    // The larger cap of the go-to card: `height` high, at least `min_width` wide.
    void set_cap_size(int height, int min_width);
    void set_text_weight(QFont::Weight weight);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    int height_;
    int min_width_;
    struct Colors {
        QColor background, border, text;
    };
    std::optional<Colors> fixed_;
};

// A key cap showing `text` as given; "—" (nothing bound) for an empty text.
KeyChip* render_key_chip(const QString& text, QWidget* parent = nullptr);

}  // namespace tovimar
