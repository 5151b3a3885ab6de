#include "kit/elided_tool_button.h"

#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QTextBoundaryFinder>
#include <algorithm>

namespace tovimar {
namespace {

// The first `letters` grapheme clusters of `text`, so a letter and its marks stay together.
QString first_letters(const QString& text, int letters) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int end = 0;
    for (int n = 0; n < letters; ++n) {
        const qsizetype next = finder.toNextBoundary();
        if (next < 0) return text;
        end = static_cast<int>(next);
    }
    return text.left(end);
}

}  // namespace

ElidedToolButton::ElidedToolButton(int kept_letters, QWidget* parent)
    : QToolButton(parent), kept_letters_(kept_letters) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

int ElidedToolButton::chrome_width() const {
    // What the style adds around the text: the whole hint less the text's own width.
    return std::max(0, QToolButton::sizeHint().width() - fontMetrics().horizontalAdvance(text()));
}

int ElidedToolButton::text_room(int width) const { return width - chrome_width(); }

void ElidedToolButton::set_spare_padding(int px) {
    spare_padding_ = px;
    updateGeometry();
}

QSize ElidedToolButton::sizeHint() const {
    const QSize hint = QToolButton::sizeHint();
    return {hint.width() + 2 * spare_padding_, hint.height()};
}

QSize ElidedToolButton::minimumSizeHint() const {
    const QString kept = first_letters(text(), kept_letters_);
    const QString narrowest = kept == text() ? kept : kept + QChar(0x2026);
    const int wide = fontMetrics().horizontalAdvance(narrowest) + chrome_width();
    return {std::min(wide, QToolButton::sizeHint().width()),
            QToolButton::minimumSizeHint().height()};
}

QString ElidedToolButton::shown_text() const {
    const QString whole = text();
    const QFontMetrics metrics = fontMetrics();
    const int room = text_room(width());
    if (metrics.horizontalAdvance(whole) <= room) return whole;
    // Cut at letter boundaries measured the same way as the narrowest hint, so the narrowest
    // width always keeps its letters (the font's own elision measures letter by letter and can
    // need a pixel more).
    const QString ellipsis(QChar(0x2026));
    const QString kept = first_letters(whole, kept_letters_);
    if (kept == whole) return whole;
    QString shown = kept + ellipsis;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, whole);
    for (qsizetype end = finder.toNextBoundary(); end > 0 && end < whole.size();
         end = finder.toNextBoundary()) {
        const QString candidate = whole.left(end) + ellipsis;
        if (metrics.horizontalAdvance(candidate) > room) break;
        if (candidate.size() > shown.size()) shown = candidate;
    }
    return shown;
}

void ElidedToolButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    option.text = shown_text();
    painter.drawComplexControl(QStyle::CC_ToolButton, option);
}

}  // namespace tovimar
