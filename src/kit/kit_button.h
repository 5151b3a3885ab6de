#pragma once
// The kit's push button in its four styles (default, primary, danger, ghost) and three sizes,
// painted from the applied palette; an optional icon sits before the text.

#include <QAbstractButton>
#include <QColor>
#include <QPixmap>

namespace tovimar {

enum class ButtonStyle { plain, primary, danger, ghost };
enum class ButtonSize { extra_small, small, medium };

class KitButton : public QAbstractButton {
    Q_OBJECT

public:
    KitButton(const QString& text, ButtonStyle style, ButtonSize size, QWidget* parent = nullptr);

    ButtonStyle style() const { return style_; }
    void set_icon(QPixmap icon);
    // The text in `ink` instead of the style's own (a ghost button in the danger colour).
    void set_ink(QColor ink);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    ButtonStyle style_;
    ButtonSize size_;
    QPixmap icon_;
    QColor ink_;
};

}  // namespace tovimar
