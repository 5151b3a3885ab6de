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

    QSize minimumSizeHint() const override;
    // The text as painted now: whole, or cut with the ellipsis.
    QString shown_text() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int text_room(int width) const;
    int chrome_width() const;

    int kept_letters_;
};

}  // namespace tovimar
