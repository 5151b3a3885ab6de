/*
 * Shows the spotter's list of places and opens the chosen one. The query and the highlighted index
 * live in WorkspaceState: typing, arrow keys and row presses change them through the workspace's
 * update, and the refreshed signal runs sync, which asks spotter_candidates for the list and has
 * show_rows draw it. Rows are never altered in place; a change of candidates, highlight or query
 * rebuilds them. The input line is borrowed from the workspace's inputs and may be absent.
 */
#include "view/ui/spotter_view.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include "commands/dialog_keys.h"
#include "commands/overlay_commands.h"
#include "commands/ui/key_event_filter.h"
#include "data/font_families.h"
#include "data/highlight_matches.h"
#include "data/translation.h"
#include "data/unicode_case.h"
#include "kit/element_builders.h"
#include "kit/key_chip.h"
#include "kit/kit_colors.h"
#include "kit/kit_line_edit.h"
#include "kit/kit_theme.h"
#include "kit/overlay_foot.h"
#include "kit/overlay_host.h"
#include "kit/plain_parts.h"
#include "kit/qt_text.h"
#include "kit/stroke_icon.h"
#include "kit/styled_icons.h"
#include "kit/system_icon_pixmaps.h"
#include "kit/text_lines.h"
#include "kit/theme_follow.h"
#include "settings/color.h"
#include "workspace/ui/overlay_drag.h"
#include "workspace/ui/story_workspace.h"

namespace tovimar {
namespace {

// Used as the layer's name, as the id under which the footer drag is recorded, and again when sync
// places the card, so the three must agree.
constexpr std::string_view kOverlayId = "spotter-overlay";


// The name as rich text with every match of `query` marked.
QString marked_name(const std::string& name, const std::string& query) {
    // The highlight colour does not come from the theme, so the text over it takes a colour chosen
    // for contrast with it instead of the palette's text colour.
    const Color mark = color_from_rgb(match_highlight_rgb);
    const QString span = QString("<span style=\"background:%1; color:%2;\">")
                             .arg(to_qcolor(mark).name(), to_qcolor(contrast_text_color(mark)).name());
    QString html;
    // Matching runs on the raw name and escaping is done piece by piece afterwards. Escaping first
    // would turn "a&b" into "a&amp;b", and the query "amp" would then match text that is not in
    // the name.
    for (const MatchPiece& piece : highlight_matches(name, query)) {
        const QString text = qs(piece.text).toHtmlEscaped();
        html += piece.matched ? span + text + "</span>" : text;
    }
    return html;
}

// One candidate: lit when highlighted, hover-lit otherwise; a press opens it.
class SpotterRow : public QWidget {
public:
    // Whether the row is lit is fixed here for its lifetime; moving the highlight makes show_rows
    // build new rows.
    SpotterRow(size_t i, const SpotterCandidate& row, bool lit, const std::string& query,
               std::function<void()> open, QWidget* parent)
        : QWidget(parent), lit_(lit), open_(std::move(open)) {
        setObjectName(QString("spotter-item-%1").arg(i));
        setFixedHeight(32);
        setCursor(Qt::PointingHandCursor);
        auto* layout = new QHBoxLayout(this);
        const int rem = 8;
        layout->setContentsMargins(rem, 0, rem, 0);
        layout->setSpacing(rem);
        auto* icon = new QLabel(this);
        // The icon is fetched in physical pixels and then tagged with the ratio, so it stays 16 px
        // wide in layout terms yet sharp: at a ratio of 1.5 the pixmap is 24 px and is drawn at
        // 16.
        const qreal dpr = devicePixelRatioF();
        // Path and kind are captured by value because the function can run again after the
        // constructor's row argument is gone.
        const auto draw = [icon, dpr, path = row.path, is_dir = row.is_dir] {
            QPixmap pixmap = system_path_icon(path, is_dir, static_cast<int>(16 * dpr));
            pixmap.setDevicePixelRatio(dpr);
            icon->setPixmap(pixmap);
        };
        // Draws at once with whatever icon is to be had, then registers the same function to draw
        // again when the system icons are ready.
        draw();
        on_system_icons_ready(icon, draw);
        layout->addWidget(icon);
        auto* name = new QLabel(marked_name(row.name, query), this);
        name->setObjectName("spotter-name");
        // Set outright, not left to Qt's detection: a name without a match has no tags, and its
        // escaped "&amp;" could then be shown letter for letter.
        name->setTextFormat(Qt::RichText);
        QFont name_font = name->font();
        name_font.setPixelSize(12);
        name->setFont(name_font);
        follow_theme_role(name, PaletteToken::Text);
        layout->addWidget(name);
        // The path has the stretch, so it takes the room left by the name and the score and is the
        // part that gets cut.
        layout->addWidget(new CutLine(qs(row.path), kit_mono_family, 11.5,
                                      lit ? PaletteToken::Text : PaletteToken::Muted, this),
                          1);
        // The score is optional; a candidate without one gets no label, and its path reaches the
        // row's end.
        if (row.score) {
            QLabel* score = plain_text(QString::number(*row.score), 11, PaletteToken::Faint, this);
            QFont mono = score->font();
            mono.setFamily(kit_mono_family);
            score->setFont(mono);
            layout->addWidget(score);
        }
    }

protected:
    void enterEvent(QEnterEvent*) override { set_hovered(true); }
    void leaveEvent(QEvent*) override { set_hovered(false); }
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && open_) open_();
    }
    void paintEvent(QPaintEvent*) override {
        // The highlight wins over hovering: a lit row under the pointer keeps the selection
        // colour.
        if (!lit_ && !hovered_) return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(palette_qcolor(lit_ ? PaletteToken::Sel : PaletteToken::Hover));
        painter.drawRoundedRect(QRectF(rect()), 6, 6);
    }

private:
    void set_hovered(bool hovered) {
        hovered_ = hovered;
        update();
    }
    bool lit_;
    bool hovered_ = false;
    std::function<void()> open_;
};

// The "Jump" label chip: a chevron and the word in a bordered pill.
QWidget* jump_chip(QWidget* parent) {
    // The chip is a plain label with no press handling; its sheet selects by object name, so the
    // border does not spread to the chevron and the word.
    auto* chip = new QWidget(parent);
    chip->setObjectName("spotter-jump");
    chip->setFixedHeight(20);
    chip->setAttribute(Qt::WA_StyledBackground);
    follow_theme_sheet(chip, [=] {
        return QString("#spotter-jump { border: 1px solid %1; border-radius: 6px; }")
            .arg(palette_qcolor(PaletteToken::Border).name());
    });
    auto* row = new QHBoxLayout(chip);
    row->setContentsMargins(7, 0, 7, 0);
    row->setSpacing(4);
    auto* chevron = new QLabel(chip);
    show_stroke_icon(chevron, StrokeIcon::chevron_right, 12, PaletteToken::Muted);
    row->addWidget(chevron);
    row->addWidget(plain_text(trq("Jump"), 11, PaletteToken::Muted, chip));
    return chip;
}

}  // namespace

// The workspace must not be null, as build reads from it unchecked. The layer starts hidden, in
// step with shown_.
SpotterView::SpotterView(StoryWorkspace* workspace, QWidget* parent)
    : OverlayLayer(qs(std::string(kOverlayId)), Placement::top, parent), workspace_(workspace) {
    setProperty(key_context_property, qsv(spotter_key_context));
    // Only the state is told to close; the next sync does the hiding and the focus change.
    connect(this, &OverlayLayer::pressed_outside, this, [this] {
        if (workspace_) workspace_->update(close_spotter);
    });
    connect(workspace, &StoryWorkspace::refreshed, this, &SpotterView::sync);
    build();
    hide();
}

// Builds the fixed parts once; the candidate rows are left to show_rows. The text size is read
// here a single time, so later gaps do not follow it.
void SpotterView::build() {
    const int rem = static_cast<int>(ui_text_size(workspace_->state().current_settings));
    const QPointer<StoryWorkspace> handle = workspace_;
    auto* panel = new OverlayPanel("spotter-panel", 12);
    panel->setFixedWidth(640);
    panel->setMaximumHeight(420);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(rem / 2);

    auto* input_row = new QHBoxLayout;
    input_row->setContentsMargins(rem / 2, rem / 2, rem / 2, 0);
    input_row->setSpacing(rem / 2);
    auto* magnifier = new QLabel(panel);
    show_stroke_icon(magnifier, StrokeIcon::magnifier, 16, PaletteToken::Muted);
    input_row->addWidget(magnifier);
    input_row->addWidget(jump_chip(panel));
    input_ = workspace_->inputs().spotter_input;
    if (input_) {
        // A new parent hides the widget in Qt, hence the explicit show below.
        input_->setParent(panel);
        input_->setFrame(false);
        input_->setStyleSheet("background: transparent;");
        input_->installEventFilter(this);
        input_->show();
        input_row->addWidget(input_, 1);
        // A new query gives a new ranking, so the highlight returns to the first row. Both fields
        // change in one update, so no refresh pairs the new query with the old index.
        connect(input_, &QLineEdit::textChanged, this, [handle](const QString& text) {
            if (!handle) return;
            handle->update([text = text.toStdString()](WorkspaceState& s) {
                s.spotter_query = text;
                s.spotter_selected = 0;
            });
        });
    }
    input_row->addWidget(render_key_chip("Esc", panel));
    column->addLayout(input_row);

    auto* scroll = new QScrollArea(panel);
    scroll->setFrameShape(QFrame::NoFrame);
    // The list follows the viewport's width, so long paths are cut to fit instead of needing
    // sideways scrolling.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setMaximumHeight(300);
    scroll->setStyleSheet("QScrollArea { background: transparent; }");
    list_ = new QWidget;
    list_->setObjectName("spotter-list");
    list_rows_ = new QVBoxLayout(list_);
    list_rows_->setContentsMargins(rem / 2, 0, rem / 2, 0);
    list_rows_->setSpacing(rem / 4);
    scroll->setWidget(list_);
    scroll->viewport()->setAutoFillBackground(false);
    // Must come after setWidget, which switches this fill on for the widget it receives; the
    // card's background would otherwise be covered.
    list_->setAutoFillBackground(false);
    column->addWidget(scroll, 1);

    auto* foot = new OverlayFoot("spotter-foot", panel);
    // Kept so that eventFilter can recognise the footer, which is the handle for dragging the
    // card.
    foot_ = foot;
    foot->installEventFilter(this);
    foot->add_key_hint("Enter", trq("open in pane"));
    foot->add_key_hint("Ctrl Enter", trq("new tab"));
    foot->add_key_hint("Shift Enter", trq("other pane"));
    foot->row()->addStretch(1);
    foot->add_text(trq("ranked by frecency"));
    column->addWidget(foot);
    set_panel(panel);
}

void SpotterView::show_rows(std::vector<SpotterCandidate> rows, size_t lit,
                            const std::string& query) {
    // Cut before comparing: shown_rows_ holds a cut list, and changes beyond the sixteenth
    // candidate then cause no rebuild.
    if (rows.size() > kSpotterShownRows) rows.resize(kSpotterShownRows);
    // The query counts as well as the rows, because it decides which letters are marked even when
    // the same candidates remain.
    if (rows == shown_rows_ && lit == shown_lit_ && query == shown_query_) return;
    clear_layout(list_rows_);
    const QPointer<StoryWorkspace> handle = workspace_;
    for (size_t i = 0; i < rows.size(); ++i) {
        // A press stores the row's index and opens the selection in the same update, the path a
        // plain Enter takes too. The callback holds the index, not the candidate.
        list_rows_->addWidget(new SpotterRow(i, rows[i], i == lit, query,
                                             [handle, i] {
                                                 if (!handle) return;
                                                 handle->update([i](WorkspaceState& s) {
                                                     s.spotter_selected = i;
                                                     open_spotter_selection(s);
                                                 });
                                             },
                                             list_));
    }
    // Keeps a short list at the top of the scroll area instead of spreading its rows over the
    // height.
    list_rows_->addStretch(1);
    // The list is moved away only now, since the loop above still reads it.
    shown_rows_ = std::move(rows);
    shown_lit_ = lit;
    shown_query_ = query;
}

void SpotterView::sync() {
    if (!workspace_) return;
    const WorkspaceState& state = workspace_->state();
    if (!state.spotter_open) {
        // Hides and hands focus back once per closing, so refreshes with the spotter closed leave
        // focus alone.
        if (shown_) {
            shown_ = false;
            hide();
            workspace_->view()->setFocus(Qt::OtherFocusReason);
        }
        return;
    }
    // Unchanged text is left alone to keep the cursor in place. When it does change, signals are
    // blocked, because textChanged would start an update within the refresh and reset the
    // highlight.
    if (input_ && input_->text().toStdString() != state.spotter_query) {
        const QSignalBlocker quiet(input_);
        input_->setText(qs(state.spotter_query));
    }
    std::vector<SpotterCandidate> rows = spotter_candidates(state);
    // Keeps the drawn highlight inside the list: with 3 candidates, a stored index of 5 lights row
    // 2. An empty list is handled apart because size() - 1 would wrap around. This has to be
    // worked out before the rows are moved into show_rows.
    const size_t lit = rows.empty() ? SIZE_MAX : std::min(state.spotter_selected, rows.size() - 1);
    show_rows(std::move(rows), lit, to_lower_ascii(state.spotter_query));
    shown_ = true;
    present_overlay(*this, state.overlay_moves, kOverlayId);
    // Checked on each refresh while open, so the keyboard comes back to the input after focus went
    // elsewhere.
    if (input_ && !input_->hasFocus()) input_->setFocus(Qt::OtherFocusReason);
}

// Footer events go to the drag first. Arrow up, arrow down and both Enter keys are then taken from
// the input and swallowed, and the rest reach the line edit as usual.
bool SpotterView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == foot_ && begin_overlay_drag(workspace_, watched, event, kOverlayId)) {
        return true;
    }
    if (watched == input_ && event->type() == QEvent::KeyPress && workspace_) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Down || key->key() == Qt::Key_Up) {
            const bool down = key->key() == Qt::Key_Down;
            workspace_->update([down](WorkspaceState& s) {
                if (down) {
                    ++s.spotter_selected;
                } else if (s.spotter_selected > 0) {
                    --s.spotter_selected;
                }
            });
            return true;
        }
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            const Qt::KeyboardModifiers mods = key->modifiers();
            // Control is tested before Shift, so Ctrl+Shift+Enter acts as Ctrl+Enter. Testing
            // single bits also means that the keypad's Enter, which carries a modifier of its own,
            // behaves like the main one.
            workspace_->update([mods](WorkspaceState& s) {
                if (mods & Qt::ControlModifier) return open_spotter_selection_elsewhere(s, true);
                if (mods & Qt::ShiftModifier) return open_spotter_selection_elsewhere(s, false);
                open_spotter_selection(s);
            });
            return true;
        }
    }
    return OverlayLayer::eventFilter(watched, event);
}

void install_spotter_view(StoryWorkspace& workspace) {
    // The workspace's view becomes the parent and owner, while the overlay host gets the pointer
    // under the spotter's kind.
    workspace.overlays()->add(OverlayKind::spotter, new SpotterView(&workspace, workspace.view()));
}

}  // namespace tovimar
