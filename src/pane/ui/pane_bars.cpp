/*
 * Builds the filter, find and search strips and fills them from the pane they share. The
 * constructors create the child widgets once; sync() then copies the pane's state into them and
 * decides visibility, so it has to run again after that state changes. Filter and find bars only
 * announce clicks through signals and leave the pane unchanged. The search bar also writes: typed
 * text goes through its PaneAct into search_query_changed.
 */
#include "pane/ui/pane_bars.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <cmath>

#include "data/translation.h"
#include "kit/focus_return.h"
#include "kit/font_px.h"
#include "kit/kit_colors.h"
#include "kit/kit_theme.h"
#include "kit/qt_text.h"
#include "kit/stroke_icon.h"
#include "kit/styled_icons.h"
#include "kit/toggle_chip.h"
#include "pane/find_count.h"
#include "pane/search_query_input.h"
#include "kit/applied_palette.h"

namespace tovimar {

// A painted text field 24 px high: the text, or a muted placeholder; ringed in
// accent while its mode is on.
class BarField : public QWidget {
public:
    BarField(const QString& id, QWidget* parent) : QWidget(parent) {
        setObjectName(id);
        setFixedHeight(24);
        setMinimumWidth(0);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    // Keeps copies of the texts and schedules a repaint, so later changes in the pane show only
    // after another call.
    void show_text(const QString& text, const QString& placeholder, bool focused) {
        text_ = text;
        placeholder_ = placeholder;
        focused_ = focused;
        update();
    }
    // Returns what is painted, so with an empty text the caller gets the placeholder and not an
    // empty string.
    QString text() const { return text_.isEmpty() ? placeholder_ : text_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The half pixels centre the 1 px border on whole pixels. The extra 3 px at each side
        // leave room for the focus ring: in a field 100 px wide the box runs from 3.5 to 96.5.
        const QRectF box = QRectF(rect()).adjusted(3.5, 0.5, -3.5, -0.5);
        if (focused_) {
            // The ring comes before the box, so the box's fill and border cover its inner edge.
            // Its 3 px pen is centred 1 px outside the box and reaches 2.5 px beyond it, which
            // fits into the side margin.
            painter.setPen(QPen(palette_qcolor(PaletteToken::AccentSoft), 3));
            painter.drawRoundedRect(box.adjusted(-1, -1, 1, 1), 6, 6);
        }
        painter.setPen(palette_qcolor(focused_ ? PaletteToken::Accent : PaletteToken::Border));
        painter.setBrush(palette_qcolor(PaletteToken::Bg));
        painter.drawRoundedRect(box, 5, 5);
        QFont mono(kit_mono_family);
        mono.setPixelSize(12);
        painter.setFont(mono);
        painter.setPen(palette_qcolor(text_.isEmpty() ? PaletteToken::Muted : PaletteToken::Text));
        // 3 px of margin plus 8 px of padding. The clip keeps a long text from running over the
        // border; being left-aligned, it loses its end.
        const QRect inner = rect().adjusted(3 + 8, 0, -3 - 8, 0);
        painter.setClipRect(inner);
        painter.drawText(inner, Qt::AlignVCenter | Qt::AlignLeft, text());
    }
    // Leaves the press unaccepted, so Qt offers it to the bar around the field.
    void mousePressEvent(QMouseEvent* event) override { event->ignore(); }

private:
    QString text_;
    QString placeholder_;
    bool focused_ = false;
};

// The 24 × 24 "×" box that closes a bar.
class CloseBox : public QToolButton {
public:
    CloseBox(const QString& id, QWidget* parent) : QToolButton(parent) {
        setObjectName(id);
        setProperty("kitRole", "kit-flat");
        setText(QStringLiteral("×"));
        setFixedSize(24, 24);
        setAutoRaise(true);
        // A click must not take the keyboard focus from the widget that holds it.
        setFocusPolicy(Qt::NoFocus);
    }
};

namespace {

QHBoxLayout* bar_layout(QWidget* bar) {
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(8, 0, 8, 0);
    layout->setSpacing(8);
    return layout;
}

QLabel* icon_label(StrokeIcon icon, int px, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setFixedSize(px, px);
    show_stroke_icon(label, icon, px, PaletteToken::Muted);
    return label;
}

// The values are matched by position, so their order has to follow the fields of ToggleChipColors.
// Both sync() calls on the chips fetch them anew, which lets the chips follow a changed palette.
ToggleChipColors chip_colors() {
    return {palette_qcolor(PaletteToken::Accent), palette_qcolor(PaletteToken::AccentFg),
            palette_qcolor(PaletteToken::Bg),     palette_qcolor(PaletteToken::Border),
            palette_qcolor(PaletteToken::Muted),  palette_qcolor(PaletteToken::Hover)};
}

QToolButton* find_button(const QString& id, StrokeIcon icon, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(id);
    button->setProperty("kitRole", "kit-flat");
    button->setFixedSize(24, 24);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    show_stroke_icon(button, icon, 14, PaletteToken::Text);
    return button;
}

// Fills the strip and then draws the border over its lowest pixel row, y = 31 in a bar 32 px high.
void paint_bar(QWidget* bar) {
    QPainter painter(bar);
    painter.fillRect(bar->rect(), to_qcolor(chrome_background_color()));
    painter.fillRect(QRect(0, bar->height() - 1, bar->width(), 1),
                     palette_qcolor(PaletteToken::Border));
}

}  // namespace

FilterBar::FilterBar(std::shared_ptr<MidColumnPanel> pane, QWidget* parent)
    : QWidget(parent), pane_(std::move(pane)) {
    const QString id = qs(pane_->id);
    setObjectName("filter-bar-" + id);
    setFixedHeight(32);
    auto* layout = bar_layout(this);
    layout->addWidget(icon_label(StrokeIcon::funnel, 14, this));
    field_ = new BarField("filter-fin-" + id, this);
    layout->addWidget(field_, 1);
    smart_ = new ToggleChip(qs(tovimar::tr("Smart case")), this);
    smart_->setObjectName("fchip-smart-" + id);
    regex_ = new ToggleChip(qs(tovimar::tr("Regex")), this);
    regex_->setObjectName("fchip-regex-" + id);
    regex_->setToolTip(qs(tovimar::tr("Lite regex: ^ $ . * ?")));
    layout->addWidget(smart_);
    layout->addWidget(regex_);
    auto* close = new CloseBox("filter-close-" + id, this);
    layout->addWidget(close);
    // A press is only passed on as a signal. The chip's on state is set in sync() from the pane,
    // so whoever handles the signal changes the pane and syncs.
    connect(smart_, &ToggleChip::pressed, this, &FilterBar::smart_case_pressed);
    connect(regex_, &ToggleChip::pressed, this, &FilterBar::regex_pressed);
    connect(close, &QToolButton::clicked, this, &FilterBar::close_pressed);
}

void FilterBar::sync() {
    const PaneSelectionState& select = pane_->select;
    setVisible(select.filter_mode || !select.filter_text.empty());
    // Asks whether the bar would show once its parent does. isVisible() would be false while the
    // window is still hidden, and the fields would then stay unfilled.
    if (!isVisibleTo(parentWidget())) return;
    field_->show_text(qs(select.filter_text), qs(tovimar::tr("type to filter - Esc clears")),
                      select.filter_mode);
    smart_->set_colors(chip_colors());
    regex_->set_colors(chip_colors());
    smart_->set_on(select.smart_case);
    regex_->set_on(select.regex);
}

void FilterBar::paintEvent(QPaintEvent*) { paint_bar(this); }

FindBar::FindBar(std::shared_ptr<MidColumnPanel> pane, QWidget* parent)
    : QWidget(parent), pane_(std::move(pane)) {
    const QString id = qs(pane_->id);
    setObjectName("find-bar-" + id);
    setFixedHeight(32);
    auto* layout = bar_layout(this);
    field_ = new BarField("find-fin-" + id, this);
    layout->addWidget(field_, 1);
    count_ = new QLabel(this);
    count_->setObjectName("find-count-" + id);
    layout->addWidget(count_);
    auto* previous = find_button("find-prev-" + id, StrokeIcon::chevron_up, this);
    auto* next = find_button("find-next-" + id, StrokeIcon::chevron_down, this);
    layout->addWidget(previous);
    layout->addWidget(next);
    auto* close = new CloseBox("find-close-" + id, this);
    layout->addWidget(close);
    connect(previous, &QToolButton::clicked, this, &FindBar::previous_pressed);
    connect(next, &QToolButton::clicked, this, &FindBar::next_pressed);
    connect(close, &QToolButton::clicked, this, &FindBar::close_pressed);
}

void FindBar::sync() {
    const PaneSelectionState& select = pane_->select;
    setVisible(select.find_mode || !select.find_text.empty());
    if (!isVisibleTo(parentWidget())) return;
    field_->show_text(qs(select.find_text),
                      qs(tovimar::tr("type to find - n/N jumps - Esc clears")), select.find_mode);
    // The count depends on the rows and the cursor as well as the find text, so a move of the
    // cursor also calls for a sync.
    count_->setText(qs(find_count_text(pane_->listing.rows, select.cursor, select.find_text)));
    // Set before the width is measured, because the measurement reads the label's font. An advance
    // of 34.2 px becomes a minimum width of 35.
    count_->setFont(font_at_px(font(), 11.5, this));
    // The field gives way first: the count always shows whole ("0 of 2", never "2").
    count_->setMinimumWidth(
        static_cast<int>(std::ceil(QFontMetricsF(count_->font()).horizontalAdvance(count_->text()))));
    QPalette colors = count_->palette();
    colors.setColor(QPalette::WindowText, palette_qcolor(PaletteToken::Muted));
    count_->setPalette(colors);
}

// The text of the last sync that found the bar shown; a hidden bar keeps its old count.
QString FindBar::count_text() const { return count_->text(); }

void FindBar::paintEvent(QPaintEvent*) { paint_bar(this); }

SearchBar::SearchBar(std::shared_ptr<MidColumnPanel> pane, PaneAct act, QWidget* parent)
    : QWidget(parent), pane_(std::move(pane)), act_(std::move(act)) {
    const QString id = qs(pane_->id);
    setObjectName("search-bar-" + id);
    setFixedHeight(36);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 0, 8, 0);
    layout->setSpacing(4);
    layout->addWidget(icon_label(StrokeIcon::magnifier, 13, this));
    input_ = new QLineEdit(this);
    input_->setObjectName("search-input-" + id);
    input_->setPlaceholderText(qs(tovimar::tr("type to search")));
    input_->setFrame(false);
    layout->addWidget(input_, 1);
    // textEdited fires for the user's edits but not for setText(), so filling the input in sync()
    // does not start a search.
    connect(input_, &QLineEdit::textEdited, this, [this](const QString& text) {
        // The text is copied into the change itself, which therefore does not depend on the
        // signal's argument staying alive.
        act_([text = text.toStdString()](MidColumnPanel& pane) {
            search_query_changed(pane, text, PaneClock::now());
        });
    });
    connect(input_, &QLineEdit::returnPressed, this, [this] { return_focus_upwards(this); });
}

void SearchBar::sync() {
    const auto* search = std::get_if<SearchResultsSource>(&pane_->location.source);
    setVisible(search != nullptr);
    // While the user types, the input leads and the pane follows. Writing the query back then
    // could replace newer text and move the cursor.
    if (!search || input_->hasFocus()) return;
    const QString query = qs(search->query);
    // Only a differing text is filled in, so repeated syncs with the same query neither mark
    // another fill nor reset the cursor.
    if (input_->text() != query) {
        mark_search_query_filled(*pane_, PaneClock::now());
        input_->setText(query);
    }
}

void SearchBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QColor sky(0x38, 0xBD, 0xF8);
    QColor wash = sky;
    wash.setAlpha(0x22);
    // The opaque background has to come first: the wash has alpha 0x22, 34 of 255 or about 13 %,
    // and only tints what lies below it.
    painter.fillRect(rect(), to_qcolor(chrome_background_color()));
    painter.fillRect(rect(), wash);
    painter.fillRect(QRect(0, height() - 1, width(), 1), sky);
}

// Accepting the press ends it here, so it does not travel on to the parent widget.
void SearchBar::mousePressEvent(QMouseEvent* event) { event->accept(); }

}  // namespace tovimar
