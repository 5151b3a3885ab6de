/*
 * Shows quick look from workspace state and feeds the user's actions back into that state. sync()
 * is the way in: it places the card, starts any copy the item needs, resolves the cursor item and,
 * when the item or the card's height has changed, hands the slow work to a preview job whose
 * result comes back through render_body and set_content. The buttons, the outside press and the
 * card's drags only edit workspace state, so the widgets change when sync() next runs. job_key_
 * ties a result to the request that is still wanted.
 */
#include "preview/ui/quick_look_overlay.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextBrowser>
#include <QTimer>
#include <QVBoxLayout>

#include "commands/command_context.h"
#include "commands/dialog_keys.h"
#include "commands/navigation_commands.h"
#include "commands/ui/key_event_filter.h"
#include "data/translation.h"
#include "kit/icon_button.h"
#include "kit/key_chip.h"
#include "kit/kit_colors.h"
#include "kit/kit_theme.h"
#include "kit/qt_text.h"
#include "kit/theme_follow.h"
#include "preview/quick_look.h"
#include "preview/ui/preview_jobs.h"
#include "preview/ui/preview_summary_card.h"
#include "workspace/ui/story_workspace.h"

namespace tovimar {
namespace {

constexpr int kCardHeaderHeight = 44;

// What the card body shows: the folder's first names, or a file's content.
struct QuickLookBody {
    // When set, even to an empty list, render_body shows these lines and ignores content.
    std::optional<std::vector<std::string>> folder_lines;
    PreviewContent content;
    std::optional<std::string> subtitle;
};

// The card takes presses on its header (move) and edges (resize); the implicit grab brings the
// moves and the release back here wherever the pointer goes.
class QuickLookCard : public OverlayPanel {
public:
    QuickLookCard(QPointer<StoryWorkspace> workspace, QWidget* parent)
        : OverlayPanel("quick-look-panel", 12, parent), workspace_(std::move(workspace)) {}

protected:
    // Only a left press starts a drag, and the edge test comes first: a press on the top border
    // resizes even though it also lies within the header height. A press elsewhere on the card
    // starts nothing but is still accepted, so Qt does not pass it on to the layer behind.
    void mousePressEvent(QMouseEvent* event) override {
        event->accept();
        if (event->button() != Qt::LeftButton || !workspace_) return;
        const QPointF local = event->position();
        // Scene coordinates stay put while the card moves or grows under the pointer; local ones
        // would shift with it and disturb the drag.
        const FloatPoint pointer{static_cast<float>(event->scenePosition().x()),
                                 static_cast<float>(event->scenePosition().y())};
        const FloatEdge edge =
            float_edge_hit_test(static_cast<float>(local.x()), static_cast<float>(local.y()),
                                static_cast<float>(width()), static_cast<float>(height()));
        workspace_->update([&](WorkspaceState& s) {
            if (edge != FloatEdge::none) {
                float_begin_drag(s.quick_look.card, edge, pointer);
            } else if (local.y() < kCardHeaderHeight) {
                float_begin_move(s.quick_look.card, pointer);
            }
        });
    }
    // Changes the stored rectangle only; the card itself moves when place_card reads that back.
    void mouseMoveEvent(QMouseEvent* event) override {
        if (!workspace_ || !workspace_->state().quick_look.card.dragging()) return;
        const FloatPoint pointer{static_cast<float>(event->scenePosition().x()),
                                 static_cast<float>(event->scenePosition().y())};
        workspace_->update(
            [&](WorkspaceState& s) { float_drag_update(s.quick_look.card, pointer); });
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        event->accept();
        // A release with no drag under way makes no state update.
        if (!workspace_ || !workspace_->state().quick_look.card.dragging()) return;
        workspace_->update([](WorkspaceState& s) { float_end_drag(s.quick_look.card); });
    }

private:
    QPointer<StoryWorkspace> workspace_;
};

QLabel* muted_label(QWidget* parent, int px, bool mono = false) {
    auto* label = new QLabel(parent);
    QFont font = label->font();
    if (mono) font.setFamily(kit_mono_family);
    font.setPixelSize(px);
    label->setFont(font);
    follow_theme_role(label, PaletteToken::Muted);
    return label;
}

QWidget* key_hint(const QString& key, const QString& text, QWidget* parent) {
    auto* hint = new QWidget(parent);
    auto* row = new QHBoxLayout(hint);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    auto* chip = render_key_chip(key, hint);
    chip->set_colors(palette_qcolor(PaletteToken::Raised), palette_qcolor(PaletteToken::Border),
                     palette_qcolor(PaletteToken::Text));
    row->addWidget(chip);
    QLabel* label = muted_label(hint, 12);
    label->setText(text);
    row->addWidget(label);
    return hint;
}

QWidget* plain_text_box(const std::string& text, QWidget* parent) {
    auto* box = new QPlainTextEdit(parent);
    box->setProperty("kitRole", "card-box");
    box->setReadOnly(true);
    QFont font = box->font();
    font.setFamily(kit_mono_family);
    font.setPixelSize(12);
    box->setFont(font);
    box->setPlainText(qs(text));
    return box;
}

// Builds the widget for one finished job. set_content later deletes only the widget returned here,
// so everything built must hang below that single root.
QWidget* render_body(const std::string& display, const QuickLookBody& body, QWidget* parent) {
    if (body.folder_lines) {
        std::string lines;
        for (const std::string& line : *body.folder_lines) lines += line + "\n";
        return plain_text_box(lines, parent);
    }
    const PreviewContent& content = body.content;
    switch (content.shape) {
        case ContentShape::text:
            if (content.markdown) {
                auto* md = new QTextBrowser(parent);
                md->setProperty("kitRole", "card-box");
                md->setObjectName(qs("ql-md-" + display));
                md->setMarkdown(qs(content.text));
                // Without this, a clicked link would make the browser load its target in place of
                // the preview.
                md->setOpenLinks(false);
                return md;
            }
            return plain_text_box(content.text, parent);
        case ContentShape::image: {
            auto* image = new QLabel(parent);
            image->setAlignment(Qt::AlignCenter);
            if (!content.image.isNull()) {
                image->setPixmap(QPixmap::fromImage(content.image));
            } else {
                image->setText(qs(content.image_error.value_or("")));
            }
            return image;
        }
        case ContentShape::archive: {
            // The text comes first, then one name per line: "2 files" with entries a and b gives
            // three lines.
            std::string text = content.text;
            for (const std::string& name : content.entries) text += "\n" + name;
            return plain_text_box(text, parent);
        }
        default: {
            QWidget* card = render_preview_summary_card(content.kind_word, qs(display),
                                                        qs(content.text), parent);
            if (content.image.isNull()) return card;
            // The system thumbnail above the text.
            auto* column = new QWidget(parent);
            auto* layout = new QVBoxLayout(column);
            layout->setContentsMargins(0, 0, 0, 0);
            auto* thumbnail = new QLabel(column);
            thumbnail->setObjectName("ql-thumbnail");
            thumbnail->setAlignment(Qt::AlignCenter);
            thumbnail->setPixmap(QPixmap::fromImage(content.image));
            layout->addWidget(thumbnail);
            // The column is now the root, so the card moves under it and both go in one deletion.
            card->setParent(column);
            layout->addWidget(card, 1);
            return column;
        }
    }
}

}  // namespace

QuickLookOverlay::QuickLookOverlay(StoryWorkspace* workspace, QWidget* parent)
    : OverlayLayer("quick-look-overlay", Placement::centred, parent), workspace_(workspace) {
    setProperty(key_context_property, qsv(quick_look_key_context));
    card_ = new QuickLookCard(workspace_, this);
    card_->set_colors(palette_qcolor(PaletteToken::Surface), palette_qcolor(PaletteToken::Border));
    auto* column = new QVBoxLayout(card_);
    column->setContentsMargins(16, 8, 16, 12);
    column->setSpacing(8);

    auto* head = new QHBoxLayout;
    title_ = new QLabel(card_);
    follow_theme_role(title_, PaletteToken::Text);
    QFont title_font = title_->font();
    title_font.setPixelSize(15);
    title_font.setWeight(QFont::DemiBold);
    title_->setFont(title_font);
    // A label's minimum width is otherwise that of its whole text, so a long title would press the
    // buttons out of the fixed-size card.
    title_->setMinimumWidth(1);
    counter_ = muted_label(card_, 12, true);
    counter_->setObjectName("ql-counter");
    constexpr PaletteToken muted = PaletteToken::Muted;
    auto* prev = new IconButton("ql-prev", StrokeIcon::chevron_left, 28, 16, muted, card_);
    auto* next = new IconButton("ql-next", StrokeIcon::chevron_right, 28, 16, muted, card_);
    auto* close = new IconButton("quick-look-x", StrokeIcon::cross, 28, 16, muted, card_);
    head->addWidget(title_, 1);
    head->addWidget(counter_);
    head->addWidget(prev);
    head->addWidget(next);
    head->addWidget(close);
    column->addLayout(head);

    auto* body = new QWidget(card_);
    body->setObjectName("ql-body");
    body_layout_ = new QVBoxLayout(body);
    body_layout_->setContentsMargins(0, 0, 0, 0);
    display_ = muted_label(body, 12, true);
    display_->setWordWrap(true);
    notice_ = muted_label(body, 12);
    notice_->setWordWrap(true);
    body_layout_->addWidget(display_);
    body_layout_->addWidget(notice_);
    column->addWidget(body, 1);

    auto* foot = new QHBoxLayout;
    subtitle_ = muted_label(card_, 12, true);
    foot->addWidget(subtitle_, 1);
    foot->addWidget(key_hint(QStringLiteral("\u2191 \u2193"), qs(tovimar::tr("prev/next")), card_));
    foot->addWidget(key_hint(QStringLiteral("Esc"), qs(tovimar::tr("close")), card_));
    column->addLayout(foot);
    set_panel(card_);
    hide();

    // Moves the cursor by a signed count; the new item is picked up by sync(), not here.
    const auto step = [this](int64_t by) {
        if (workspace_) workspace_->update([by](WorkspaceState& s) { step_cursor(s, by); });
    };
    prev->on_press = [step] { step(-1); };
    next->on_press = [step] { step(1); };
    close->on_press = [this] {
        if (workspace_) workspace_->update([](WorkspaceState& s) { s.quick_look_open = false; });
    };
    extract_poll_ = new QTimer(this);
    extract_poll_->setInterval(kPreviewFetchPollMs);
    // Each tick polls the running copies and stops the timer once neither extracts nor downloads
    // remain; sync() starts it again.
    connect(extract_poll_, &QTimer::timeout, this, [this] {
        if (!workspace_) return;
        bool changed = false;
        workspace_->update_local([&](WorkspaceState& s) {
            changed = poll_quick_look_extracts(s.quick_look);
            if (s.quick_look.extracts.running.empty() && s.quick_look.downloads.running.empty()) {
                extract_poll_->stop();
            }
        });
        // The empty edit carries no change of its own: it announces what the poll altered, and is
        // skipped on ticks that altered nothing.
        if (changed) workspace_->update([](WorkspaceState&) {});
    });
    connect(this, &OverlayLayer::pressed_outside, this, [this] {
        if (workspace_) workspace_->update([](WorkspaceState& s) { s.quick_look_open = false; });
    });
}

// Needs a live workspace, which sync() has checked, and the layer's final size, since the
// rectangle is worked out from width() and height().
void QuickLookOverlay::place_card() {
    FloatGeom card;
    workspace_->update_local([&](WorkspaceState& s) {
        card = place_quick_look_card(s.quick_look, static_cast<float>(width()),
                                     static_cast<float>(height()));
    });
    // The offset below is taken from this rounded size, not from the stored fractions. In a 1000
    // by 800 layer, a 600 by 400 card is centred at (200, 200); if it is stored at (300, 100), the
    // offset is (100, -100).
    const QSize size(qRound(card.w), qRound(card.h));
    card_->setFixedSize(size);
    // The layer centres its panel; the offset puts it at the stored corner.
    set_offset(
        QPointF(card.x - (width() - size.width()) / 2, card.y - (height() - size.height()) / 2));
}

void QuickLookOverlay::sync() {
    if (!workspace_) return;
    const WorkspaceState& state = workspace_->state();
    if (!state.quick_look_open) {
        hide();
        // No real key is empty, as each holds two NUL separators, so clearing it makes a late
        // result miss and a reopened card render afresh.
        job_key_.clear();
        return;
    }
    // The layer must cover its parent before place_card reads the layer's size.
    if (parentWidget()) setGeometry(parentWidget()->rect());
    show();
    raise();
    place_card();
    const PanePtr pane = active_pane_entity(state);
    if (!pane) return;
    // Runs before quick_look_item, which reads the same quick_look state, so the item can already
    // reflect a copy begun here.
    workspace_->update_local(
        [&](WorkspaceState& s) { start_quick_look_extract(s.quick_look, *pane); });
    if (!state.quick_look.extracts.running.empty() || !state.quick_look.downloads.running.empty()) {
        extract_poll_->start();
    }
    const QuickLookItem item = quick_look_item(*pane, state.quick_look);
    title_->setText(qs(quick_look_title(item.display)));
    counter_->setText(qs(item.counter));
    counter_->setVisible(!item.counter.empty());
    display_->setText(qs(item.display));
    notice_->setText(qs(item.notice.value_or("")));
    notice_->setVisible(item.notice.has_value());

    // The NUL separators keep neighbouring parts apart. A local path that becomes known, or a new
    // card height, changes the key and so renders again, while a sync with the same key stops
    // below.
    const std::string key = item.display + '\0' + item.local.value_or("") + '\0' +
                            std::to_string(qRound(state.quick_look.card.geometry.h));
    if (key == job_key_) return;
    job_key_ = key;
    subtitle_->clear();
    if (item.display.empty()) {
        QLabel* none = muted_label(this, 14);
        none->setText(qs(tovimar::tr("no file selected")));
        set_content(none);
        return;
    }
    // Without a local path there is nothing to read: the old body goes, and the display path and
    // notice stand alone.
    if (!item.local) {
        set_content(nullptr);
        return;
    }
    PreviewContentRequest request;
    request.display = item.display;
    request.local = *item.local;
    request.settings = state.pane_selection->preview;
    // 32 is the card's left and right margins of 16 each. A 700 by 500 card gives a box of 668 by
    // 360; at a height of 180 the 40 left over is raised to 64.
    request.image_box = QSize(qRound(state.quick_look.card.geometry.w) - 32,
                              std::max(64, qRound(state.quick_look.card.geometry.h) - 140));
    request.quick_look = true;
    QPointer<QuickLookOverlay> self(this);
    const bool folder = item.is_folder;
    // The first function works from its own copies of the request and the flag and touches no
    // widget; the second builds the widgets. Until that runs, the previous body stays in place.
    run_preview_job<QuickLookBody>(
        this,
        [request, folder] {
            QuickLookBody body;
            if (folder) {
                body.folder_lines = quick_look_folder_lines(request.local);
            } else {
                body.content = build_preview_content(request, nullptr);
            }
            body.subtitle = quick_look_subtitle(request.local);
            return body;
        },
        [self, key, display = item.display](QuickLookBody body) {
            // By now the overlay may be gone, closed or on another item; such a result is dropped.
            if (!self || self->job_key_ != key) return;
            self->subtitle_->setText(qs(body.subtitle.value_or("")));
            self->set_content(render_body(display, body, self));
        });
}

// Takes over the widget, or just empties the body when it is null. deleteLater puts off deleting
// the old content until control is back in the event loop.
void QuickLookOverlay::set_content(QWidget* widget) {
    if (content_) content_->deleteLater();
    content_ = widget;
    if (widget) body_layout_->addWidget(widget, 1);
}

}  // namespace tovimar
