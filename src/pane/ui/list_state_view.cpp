/*
 * Covers a pane's list with a placeholder when there is a state to show instead of rows: a loading
 * skeleton, an error, a filter that hides the rows, or an empty folder. sync() asks for the state,
 * sets a timer if time alone will change it, and compares a key of the state and its texts with
 * the one last built. Only a different key leads to rebuild(), which replaces the whole content
 * widget.
 */
#include "pane/ui/list_state_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "data/translation.h"
#include "kit/applied_palette.h"
#include "kit/font_px.h"
#include "kit/kit_colors.h"
#include "kit/qt_text.h"
#include "kit/stroke_icon.h"
#include "kit/styled_icons.h"
#include "kit/theme_follow.h"
#include "settings/text_contrast.h"

namespace tovimar {
namespace {

// The 48 × 48 icon box: `surface` and `faint`, or `danger-soft` and `danger` in
// its error style.
class IconBox : public QWidget {
public:
    IconBox(StrokeIcon icon, bool error, QWidget* parent)
        : QWidget(parent), icon_(icon), error_(error) {
        setFixedSize(48, 48);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath box;
        box.addRoundedRect(QRectF(rect()), 12, 12);
        painter.fillPath(box,
                         palette_qcolor(error_ ? PaletteToken::DangerSoft : PaletteToken::Surface));
        const QColor color = palette_qcolor(error_ ? PaletteToken::Danger : PaletteToken::Faint);
        // A 20 px icon in a 48 px box leaves 14 px on each side.
        painter.drawPixmap(14, 14, stroke_icon(icon_, 20, color, devicePixelRatioF()));
    }

private:
    StrokeIcon icon_;
    bool error_;
};

// One line of the skeleton: a 16 px box and a bar of the given share of the
// line.
class SkeletonLine : public QWidget {
public:
    SkeletonLine(float fraction, QWidget* parent) : QWidget(parent), fraction_(fraction) {
        setFixedHeight(16);
        // The line takes the full width it is offered, since its bar is drawn as a share of that
        // width.
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor fill = palette_qcolor(PaletteToken::Hover);
        QPainterPath shapes;
        shapes.addRoundedRect(QRectF(0, 0, 16, 16), 4, 4);
        shapes.addRoundedRect(QRectF(26, 3, (width() - 26) * fraction_, 10), 5, 5);
        painter.fillPath(shapes, fill);
    }

private:
    float fraction_;
};

// `bold` chooses the weight and the colour together: a title is heavier and in the text colour, a
// detail line is muted.
QLabel* state_text(const QString& text, double px, bool bold, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont font = font_at_px(label->font(), px, parent);
    if (bold) font.setWeight(QFont::DemiBold);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    follow_theme_role(label, bold ? PaletteToken::Text : PaletteToken::Muted);
    return label;
}

QPushButton* state_button(const QString& id, const QString& label, std::optional<StrokeIcon> icon,
                          QWidget* parent) {
    auto* button = new QPushButton(label, parent);
    button->setObjectName(id);
    button->setProperty("kitRole", "kit-button");
    // A click must not take the keyboard focus away from the widget that has it.
    button->setFocusPolicy(Qt::NoFocus);
    if (icon) {
        show_stroke_icon(button, *icon, 14, PaletteToken::Text);
    }
    return button;
}

}  // namespace

ListStateView::ListStateView(std::shared_ptr<MidColumnPanel> pane, QWidget* parent)
    : QWidget(parent), pane_(std::move(pane)) {
    setObjectName("files-state-" + qs(pane_->id));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    wake_ = new QTimer(this);
    wake_->setSingleShot(true);
    connect(wake_, &QTimer::timeout, this, &ListStateView::sync);
    // Hidden until sync() finds a state to show; otherwise it would appear together with its
    // parent.
    hide();
}

void ListStateView::sync() {
    // Read once, so that the state and the time until its next change are judged at the same
    // moment.
    const PaneClock::time_point now = PaneClock::now();
    state_ = pane_list_state(*pane_, now);
    // Done before the early return below, because having nothing to show can also be a state that
    // ends with time. A timer left from an earlier call only causes one more sync().
    if (const auto later = list_state_changes_in(*pane_, now)) {
        // Rounded up with 1 ms added, so that the timer does not fire just before the change and
        // find the old state: 120.3 ms becomes 122.
        wake_->start(int(std::chrono::ceil<std::chrono::milliseconds>(*later).count()) + 1);
    }
    setVisible(state_ != ListState::none);
    // The content and its key are kept while hidden, so the same state can come back without a
    // rebuild.
    if (state_ == ListState::none) return;
    // Rebuilt only when what it shows changed.
    QString key = QString::number(int(state_));
    // The error state requires a notice: it is read without a check here and again in rebuild().
    if (state_ == ListState::error) key += qs(*pane_->listing.listing_notice);
    if (state_ == ListState::filtered) {
        // The filter and the number of hidden rows are both in the key, so a change of either
        // makes the texts anew.
        key += qs(pane_->select.filter_text) + QString::number(pane_->listing.hidden_by_filter);
    }
    if (key != shown_key_) {
        shown_key_ = key;
        rebuild();
    }
    // Siblings created or raised later would otherwise lie above this view.
    raise();
}

void ListStateView::rebuild() {
    // Deleting the old content takes its labels, buttons and connections with it and removes it
    // from the layout. Pointers to those widgets must therefore not be kept across a rebuild.
    delete content_;
    content_ = new QWidget(this);
    layout()->addWidget(content_);
    const QString id = qs(pane_->id);
    auto* column = new QVBoxLayout(content_);
    if (state_ == ListState::skeleton) {
        column->setContentsMargins(14, 8, 14, 8);
        column->setSpacing(12);
        for (float fraction : kSkeletonLineFractions) {
            column->addWidget(new SkeletonLine(fraction, content_));
        }
        // One stretch at the bottom keeps the skeleton at the top, where rows would start; the
        // other states have a stretch at both ends and sit in the middle.
        column->addStretch(1);
        return;
    }
    column->setSpacing(8);
    column->addStretch(1);
    // With an alignment the layout leaves a widget at its preferred width; without one it
    // stretches it across the column.
    const auto centred = [&](QWidget* widget) { column->addWidget(widget, 0, Qt::AlignHCenter); };
    if (state_ == ListState::error) {
        centred(new IconBox(StrokeIcon::three_lines, true, content_));
        const bool remote = std::holds_alternative<RemoteFolderSource>(pane_->location.source);
        // Full width, so that a long reason wraps onto whole lines instead of being cut.
        QLabel* reason = state_text(qs(*pane_->listing.listing_notice), 13, true, content_);
        if (remote) {
            // The colour is worked out inside the function, not once beforehand, so that it can be
            // found again for another palette. It is chosen against the background that
            // paintEvent() fills in.
            follow_theme_sheet(reason, [] {
                const Color ink = readable_error_color(current_palette(), chrome_background_color());
                return QStringLiteral("color: %1;").arg(to_qcolor(ink).name(QColor::HexArgb));
            });
        }
        column->addWidget(reason);
        auto* row = new QWidget(content_);
        auto* buttons = new QHBoxLayout(row);
        buttons->setContentsMargins(0, 0, 0, 0);
        buttons->setSpacing(6);
        auto* retry =
            state_button("empty-retry-" + id, qs(tovimar::tr("Retry")), std::nullopt, row);
        buttons->addWidget(retry);
        connect(retry, &QPushButton::clicked, this, &ListStateView::retry_pressed);
        // Rights on this machine open nothing on a server.
        if (!remote) {
            auto* admin = state_button("empty-admin-" + id, qs(tovimar::tr("Open as admin")),
                                       StrokeIcon::run_as_admin, row);
            buttons->addWidget(admin);
            connect(admin, &QPushButton::clicked, this, &ListStateView::admin_pressed);
        }
        centred(row);
    } else if (state_ == ListState::filtered) {
        centred(new IconBox(StrokeIcon::magnifier, false, content_));
        centred(state_text(qs(filtered_state_title(*pane_)), 13, true, content_));
        centred(state_text(qs(filtered_state_detail(*pane_)), 11.5, false, content_));
        auto* clear = state_button("empty-clear-" + id, qs(tovimar::tr("Clear filter")),
                                   std::nullopt, content_);
        connect(clear, &QPushButton::clicked, this, &ListStateView::clear_filter_pressed);
        centred(clear);
    } else {
        // An empty folder is what remains: the other states have their branches above, and sync()
        // returns before a rebuild when there is nothing to show.
        centred(new IconBox(StrokeIcon::folder_tree, false, content_));
        centred(state_text(qs(tovimar::tr("This folder is empty")), 13, true, content_));
        auto* mkdir = state_button("empty-mkdir-" + id, qs(tovimar::tr("New folder")),
                                   StrokeIcon::new_folder, content_);
        connect(mkdir, &QPushButton::clicked, this, &ListStateView::new_folder_pressed);
        centred(mkdir);
    }
    column->addStretch(1);
}

void ListStateView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Fills the whole area, so that the list beneath does not show through between the widgets.
    painter.fillRect(rect(), to_qcolor(chrome_background_color()));
}

// An ignored press goes on to the parent widget, so a click beside the buttons is not swallowed
// here.
void ListStateView::mousePressEvent(QMouseEvent* event) { event->ignore(); }

}  // namespace tovimar
