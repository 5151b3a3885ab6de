/*
 * Shows the workspace's notifications as a column of cards and keeps it in step with the state.
 * Each refresh runs sync, which compares the ids of the current toasts with the ids on show: a
 * difference rebuilds the whole column, equal lists only repaint. While painting, the cards ask
 * the stack for its frame time, so the bars of one refresh are drawn for the same instant. The
 * buttons never touch the cards themselves; they change the workspace state, and the column
 * follows at the next sync.
 */
#include "view/ui/toast_stack.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "data/translation.h"
#include "kit/icon_button.h"
#include "kit/kit_button.h"
#include "kit/kit_colors.h"
#include "kit/overlay_host.h"
#include "kit/qt_text.h"
#include "kit/text_lines.h"
#include "view/model/toast_card_model.h"
#include "view/ui/toast_kind_look.h"
#include "workspace/undo_commands.h"
#include "workspace/ui/story_workspace.h"

namespace tovimar {

namespace {

constexpr int kRadius = 10;
constexpr int kGap = 7;  // 0.5 rem

// Holds its own copy of the toast, so painting does not reach into the state's list, which may
// have changed since the card was built.
class ToastCard : public QWidget {
public:
    ToastCard(const Toast& toast, const ToastStack* stack, QWidget* parent)
        : QWidget(parent), toast_(toast), stack_(stack) {
        setObjectName("toast-" + QString::number(toast.id));
        setMinimumHeight(56);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(14, 12, 7, 12);
        row->setSpacing(10);
        const KindLook look = toast_kind_look(toast.kind);
        auto* icon = new QLabel(this);
        icon->setObjectName("toast-icon-" + QString::number(toast.id));
        icon->setPixmap(stroke_icon(look.icon, 20, palette_qcolor(look.colour), devicePixelRatioF()));
        icon->setFixedSize(20, 20);
        row->addWidget(icon, 0, Qt::AlignTop);

        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto* title = new CutLine(qs(toast.title), font().family(), 13, PaletteToken::Text, this);
        QFont strong = title->font();
        strong.setWeight(QFont::DemiBold);
        title->setFont(strong);
        texts->addWidget(title);
        auto* body = new CutLine(qs(toast.body), font().family(), 12.5, PaletteToken::Muted, this);
        // A hidden line takes no room in the layout, so a toast without a body is not left with a
        // gap under its title.
        body->setVisible(!toast.body.empty());
        texts->addWidget(body);
        // Only a toast that carries a history id gets the button; for the others undo_ stays null,
        // which rebuild checks before connecting it.
        if (toast.history_id) {
            undo_ = new KitButton(qs(tovimar::tr("Undo")), ButtonStyle::plain, ButtonSize::small, this);
            undo_->setObjectName("toast-undo-" + QString::number(toast.id));
            texts->addSpacing(4);  // 0.25 rem
            texts->addWidget(undo_, 0, Qt::AlignLeft);
        }
        row->addLayout(texts, 1);
        close_ = new IconButton("toast-x-" + QString::number(toast.id), StrokeIcon::cross, 22, 14,
                                PaletteToken::Muted, this);
        row->addWidget(close_, 0, Qt::AlignTop);
    }

    KitButton* undo_ = nullptr;
    IconButton* close_ = nullptr;
    Toast toast_;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        // The half pixel inset puts the 1 px border pen on whole pixels; on the bare rectangle
        // half of the line would fall outside the card.
        path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
        painter.fillPath(path, palette_qcolor(PaletteToken::Raised));
        // No fraction means no bar. Otherwise the bar starts at the left edge and is as long as
        // the fraction of the width: 0.25 on a 360 px card gives 90 px.
        if (const std::optional<double> f = toast_countdown_fraction(toast_, stack_->frame_time())) {
            // The card's rounded corners clip the bar.
            painter.save();
            painter.setClipPath(path);
            painter.fillRect(QRectF(0, height() - 2, width() * *f, 2),
                             palette_qcolor(PaletteToken::Accent));
            painter.restore();
        }
        // The border comes last so that it lies over the fill and over the bar.
        painter.setPen(QPen(palette_qcolor(PaletteToken::Border), 1));
        painter.drawPath(path);
    }

private:
    const ToastStack* stack_;
};

}  // namespace

ToastStack::ToastStack(StoryWorkspace* workspace, QWidget* parent)
    : QWidget(parent), workspace_(workspace) {
    setObjectName("toast-stack");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kGap);
    // The stack lies outside any layout of its parent, so it has to watch the parent's size itself
    // to keep its corner.
    if (parent) parent->installEventFilter(this);
    hide();
}

void ToastStack::sync() {
    if (!workspace_) return;
    const std::vector<Toast>& toasts = workspace_->state().notes.toasts();
    // Set before any card is repainted, because the cards read it back through frame_time().
    frame_time_ = std::chrono::steady_clock::now();
    if (toasts.empty()) {
        // Rebuilding from the empty list deletes the old cards and clears the ids; once that is
        // done, later empty refreshes skip it.
        if (!shown_ids_.empty()) rebuild(toasts);
        hide();
        return;
    }
    std::vector<uint64_t> ids;
    ids.reserve(toasts.size());
    for (const Toast& toast : toasts) ids.push_back(toast.id);
    // The comparison includes the order, so the same toasts in another order are rebuilt too.
    if (ids != shown_ids_) {
        rebuild(toasts);
        place();
        // Has to be read before show(), which changes the answer.
        const bool was_hidden = isHidden();
        show();
        raise();
        // Dialogs and popups stay above the cards.
        if (was_hidden) workspace_->overlays()->restack();
        return;
    }
    for (QWidget* card : cards_) card->update();
}

void ToastStack::rebuild(const std::vector<Toast>& toasts) {
    ++builds_;
    for (QWidget* card : cards_) delete card;
    cards_.clear();
    shown_ids_.clear();
    QPointer<StoryWorkspace> source = workspace_;
    for (const Toast& toast : toasts) {
        auto* card = new ToastCard(toast, this, this);
        layout()->addWidget(card);
        cards_.push_back(card);
        shown_ids_.push_back(toast.id);
        // The handlers capture plain ids and not the toast, since the reference points into a list
        // that may change before the click.
        const uint64_t id = toast.id;
        connect(card->close_, &QAbstractButton::clicked, this, [source, id] {
            if (source) source->update([id](WorkspaceState& s) { s.notes.close_toast(id); });
        });
        if (card->undo_) {
            // The card has an undo button only when history_id is set, so there is a value to read
            // here.
            const uint64_t history_id = *toast.history_id;
            connect(card->undo_, &QAbstractButton::clicked, this, [source, history_id] {
                if (!source) return;
                source->update([history_id](WorkspaceState& s) {
                    undo_from_notification(s, history_id, note_now());
                });
            });
        }
    }
}

// Anchors the column by its bottom right corner, so more height moves the top edge up. In a 1200 ×
// 800 parent a layout height of 127 px gives x = 1200 - 16 - 360 = 824 and y = 800 - 44 - 127 =
// 629.
void ToastStack::place() {
    QWidget* host = parentWidget();
    if (!host) return;
    const int height = layout()->sizeHint().height();
    setGeometry(host->width() - kRight - kWidth, host->height() - kBottom - height, kWidth, height);
}

bool ToastStack::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) place();
    // The stack only listens; false lets the parent handle its event as usual.
    return false;
}

void install_toast_stack(StoryWorkspace& workspace) {
    auto* stack = new ToastStack(&workspace, workspace.view());
    QObject::connect(&workspace, &StoryWorkspace::refreshed, stack, &ToastStack::sync);
}

}  // namespace tovimar
