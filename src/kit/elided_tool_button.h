#pragma once
// A tool button whose text ends in "…" when the button is narrower than its text, instead of
// being clipped mid-letter; it may shrink to its first few letters and the ellipsis.

#include <QToolButton>

namespace tovimar {

class ElidedToolButton : public QToolButton {
    Q_OBJECT

public:
    // `kept_letters`: how many letters stay readable at the narrowest.
    explicit ElidedToolButton(int kept_letters, QWidget* parent = nullptr);

    // Room beyond the style's padding that the button gives up, `px` a side, before its text
    // loses letters: whole at its size hint and down to the style's own padding.
    void set_spare_padding(int px);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The text as painted now: whole, or cut with the ellipsis.
    QString shown_text() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int text_room(int width) const;
    int chrome_width() const;

    int kept_letters_;
    int spare_padding_ = 0;
};

}  // namespace tovimar
