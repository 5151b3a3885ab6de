/*
 * Asks what to do when a paste meets names that already exist, and writes the answers into the
 * workspace's paste state. The state decides everything: a pending paste makes sync show the
 * overlay, and its absence hides it. For a new set of paths sync has build make the whole panel;
 * for the same set it only brings ticks, cards and the button label up to date. Rows, cards and
 * the tick line change the state and never themselves, so their look follows from the next sync.
 * The paste is settled by the apply button's handler or dropped through cancel.
 */
#include "view/ui/paste_conflict_overlay.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

#include "data/font_families.h"
#include "data/translation.h"
#include "kit/applied_palette.h"
#include "kit/dialog_parts.h"
#include "kit/element_builders.h"
#include "kit/focus_ring.h"
#include "kit/kit_button.h"
#include "kit/kit_colors.h"
#include "kit/kit_theme.h"
#include "kit/stroke_icon.h"
#include "kit/style_presets.h"
#include "kit/styled_icons.h"
#include "kit/theme_follow.h"
#include "kit/tick_row.h"
#include "kit/truncate.h"
#include "ops/shell_icon_cache.h"
#include "kit/overlay_focus.h"
#include "view/model/paste_conflict.h"
#include "workspace/clipboard_paste.h"
#include "workspace/overlay_moves.h"
#include "workspace/ui/story_workspace.h"

namespace tovimar {

namespace {

constexpr std::string_view kOverlayId = "conflict-overlay";
constexpr int kPanelWidth = 640;
// Shared by the headings and the cells of both information columns, which line up only while the
// widths are equal.
constexpr int kInfoWidth = 130;
// Reserved in each line whether or not it has a badge, so the heading, which has none, keeps the
// same columns as the rows.
constexpr int kBadgeCell = 48;

QString qs(const std::string& text) { return QString::fromStdString(text); }

// One line; with a `width`, fixed to it and cut with an ellipsis, else taking what is left.
QLabel* cell_label(const QString& text, int px, PaletteToken colour, QWidget* parent,
                   int width = 0, bool mono = false, int weight = QFont::Normal) {
    auto* label = new QLabel(parent);
    QFont font = label->font();
    if (mono) font.setFamily(kit_mono_family);
    font.setPixelSize(px);
    font.setWeight(QFont::Weight(weight));
    label->setFont(font);
    // Captures by value, since the function may run again after this call has ended; the colour is
    // then looked up anew from its token.
    follow_theme_sheet(label, [=] {
        return QStringLiteral("color: %1; background: transparent;")
            .arg(palette_qcolor(colour).name());
    });
    // The tooltip holds the full text, because the label itself may show a shortened one.
    label->setToolTip(text);
    if (width > 0) {
        label->setFixedWidth(width);
        // Measured with the very font set on the label; other metrics would cut too early or let
        // the text overrun the width.
        label->setText(div_truncate(text, QFontMetrics(font), width));
    } else {
        label->setText(text);
        label->setMinimumWidth(0);
        // With its size hint ignored the label can become narrower than its text, so a long file
        // name does not widen the table.
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }
    return label;
}

// "newer" in the accent colour, "same" and "older" muted; 18 px high, 4 px corners.
class ConflictBadge : public QWidget {
public:
    // The width is the text's advance plus 7 px on each side: a 30 px word gives a 44 px badge,
    // which fits the 48 px cell. The small font is set on the widget too, so painting uses the
    // font that was measured.
    ConflictBadge(const QString& text, bool accent, QWidget* parent)
        : QWidget(parent), text_(text), accent_(accent) {
        QFont small = font();
        small.setPixelSize(11);
        setFont(small);
        setFixedSize(QFontMetrics(small).horizontalAdvance(text) + 14, 18);
    }

protected:
    // Colours are read from the palette at each paint, so a repaint is enough after a theme
    // change.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor colour = palette_qcolor(accent_ ? PaletteToken::Accent : PaletteToken::Muted);
        const QColor border =
            accent_ ? colour : palette_qcolor(PaletteToken::Border);
        painter.setPen(QPen(border, 1));
        // Half a pixel inwards puts the 1 px pen on pixel centres; on the plain rectangle
        // antialiasing would smear it over two pixels and clip the outer half.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
        painter.setPen(colour);
        painter.drawText(rect(), Qt::AlignCenter, text_);
    }

private:
    QString text_;
    bool accent_;
};

// A row of the table that reports a left press anywhere on it.
class PressRow : public QWidget {
public:
    PressRow(std::function<void()> pressed, QWidget* parent)
        : QWidget(parent), pressed_(std::move(pressed)) {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    // The base handler is not called, so a press of any button stops at the row instead of going
    // on to the widgets behind it, though only the left one reports.
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) pressed_();
    }
    // Lets a subclass report the same press from the keyboard.
    void press() { pressed_(); }

private:
    std::function<void()> pressed_;
};

}  // namespace

// One answer: a round mark, the title and its second line; accent border and soft fill when
// chosen, the hover fill under the pointer.
class ConflictChoiceCard : public PressRow {
public:
    ConflictChoiceCard(const ConflictCard& card, int padding, std::function<void()> chosen,
                       QWidget* parent)
        : PressRow(std::move(chosen), parent), choice_(card.choice) {
        // Makes Qt repaint the card when the pointer enters or leaves; paintEvent reads underMouse
        // and would otherwise show an outdated fill.
        setAttribute(Qt::WA_Hover);
        // Tab reaches the card, while a click by itself does not give it the focus.
        setFocusPolicy(Qt::TabFocus);
        auto* row = new QHBoxLayout(this);
        // The extra 24 px on the left are the space for the round mark, which is painted and not a
        // widget in the layout.
        row->setContentsMargins(padding + 24, padding, padding, padding);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        QLabel* title = cell_label(qs(card.title), 13, PaletteToken::Text, this, 0, false, 600);
        QLabel* line = cell_label(qs(card.description), 12, PaletteToken::Muted, this);
        // The description wraps onto more lines instead of being cut at the card's edge.
        line->setWordWrap(true);
        texts->addWidget(title);
        texts->addWidget(line);
        row->addLayout(texts, 1);
    }
    PasteConflictChoice choice() const { return choice_; }
    // Called from sync for each card, which is how choosing one card clears the others; a press
    // alone does not mark the card.
    void set_chosen(bool chosen) {
        chosen_ = chosen;
        update();
    }

protected:
    // Keys other than a plain Space go to the base handler, which leaves them unaccepted, so Enter
    // and the like can travel on to the parents.
    void keyPressEvent(QKeyEvent* event) override {
        if (!is_plain_space(*event)) return PressRow::keyPressEvent(event);
        press();
    }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QColor fill = Qt::transparent;
        // The chosen fill wins over the hover fill, so pointing at the chosen card does not change
        // it.
        if (chosen_) {
            fill = palette_qcolor(PaletteToken::AccentSoft);
        } else if (underMouse()) {
            fill = palette_qcolor(PaletteToken::Hover);
        }
        painter.setBrush(fill);
        painter.setPen(QPen(palette_qcolor(chosen_ ? PaletteToken::Accent : PaletteToken::Border), 1));
        painter.drawRoundedRect(box, 8, 8);
        // The top margin equals the constructor's padding and serves here as the measure. With a
        // padding of 12 the mark spans 10.5 to 23.5 across and 14.5 to 27.5 down, clear of the
        // text that starts at 36. Changing the top margin alone would move the mark.
        const QRectF mark(layout()->contentsMargins().top() - 2 + 0.5,
                          layout()->contentsMargins().top() + 2 + 0.5, 13, 13);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(
            palette_qcolor(chosen_ ? PaletteToken::Accent : PaletteToken::BorderStrong), 1));
        painter.drawPath(div_rounded_full(mark));
        if (chosen_) {
            // Three pixels off each side of the 13 px ring leave a 7 px dot.
            painter.fillPath(div_rounded_full(mark.adjusted(3, 3, -3, -3)),
                             palette_qcolor(PaletteToken::Accent));
        }
        // Painted last, so the ring lies over the card's border and fill.
        if (hasFocus()) paint_focus_ring(painter, QRectF(rect()), 8);
    }

private:
    PasteConflictChoice choice_;
    bool chosen_ = false;
};

// Builds nothing by itself. The sync at the end covers a paste that was already pending when the
// overlay was created; otherwise the overlay stays hidden until a refresh brings one.
PasteConflictOverlay::PasteConflictOverlay(StoryWorkspace* workspace, QWidget* parent)
    : OverlayLayer(QString::fromLatin1(kOverlayId.data(), kOverlayId.size()), Placement::centred,
                   parent),
      workspace_(workspace) {
    connect(this, &OverlayLayer::pressed_outside, this, [this] { cancel(); });
    connect(workspace, &StoryWorkspace::refreshed, this, &PasteConflictOverlay::sync);
    hide();
    sync();
}

// The header is recognised by its object name, because build makes a new one each time and no
// pointer to it is kept. The name here must match the one set there.
bool PasteConflictOverlay::eventFilter(QObject* watched, QEvent* event) {
    if (watched->objectName() == "conflict-dlg-h" && event->type() == QEvent::MouseButtonPress) {
        const auto* press = static_cast<QMouseEvent*>(event);
        if (press->button() == Qt::LeftButton && workspace_) {
            // Window coordinates stay put while the panel moves; the header's own would shift
            // along with the drag.
            const QPointF at = static_cast<QWidget*>(watched)->mapTo(window(), press->position());
            workspace_->update_local([at](WorkspaceState& s) {
                begin_overlay_move(s.overlay_moves, kOverlayId, float(at.x()), float(at.y()));
            });
            return true;
        }
    }
    return OverlayLayer::eventFilter(watched, event);
}

// Only the state is changed, and the overlay disappears when sync finds no pending paste. The
// outside press, the cross and the cancel button all end up here.
void PasteConflictOverlay::cancel() {
    if (workspace_) workspace_->update([](WorkspaceState& s) { cancel_pending_paste(s); });
}

// Runs on each refresh. build must have run before the updates further down, as it creates the
// ticks, the cards and the two footer widgets they use; an unset shown_ ensures that for the first
// pending paste.
void PasteConflictOverlay::sync() {
    if (!workspace_) return;
    const WorkspaceState& state = workspace_->state();
    const PasteStagings& paste = state.paste;
    if (!paste.pending) {
        // Forgetting the key makes the next paste build a fresh panel, even when it has the same
        // files and destination.
        shown_.reset();
        hide();
        return;
    }
    // The key is the sources, the destination and the conflicting names in one list: {"/a/x"},
    // "/b" and {"x"} give {"/a/x", "/b", "x"}. Ticks and the chosen answer are left out on purpose
    // of the comparison, so changing them keeps the panel, with its scroll position, in place.
    std::vector<std::string> key = paste.pending->sources;
    key.push_back(paste.pending->destination);
    key.insert(key.end(), paste.pending->conflicts.begin(), paste.pending->conflicts.end());
    if (shown_ != key) {
        build(*paste.pending, paste.pending_paste_cut);
        shown_ = std::move(key);
    }
    // The state lists the names left out, so the tick is its opposite, and a name nobody has
    // touched starts ticked.
    for (const auto& [name, tick] : row_ticks_) tick->set_ticked(!paste.conflict_excluded.contains(name));
    for (ConflictChoiceCard* card : cards_) card->set_chosen(card->choice() == paste.conflict_choice);
    apply_all_->set_ticked(paste.conflict_apply_all);
    // The label depends on the answer and on the excluded names, so it is made again at each sync.
    apply_->setText(
        qs(conflict_apply_label(paste.conflict_choice, *paste.pending, paste.conflict_excluded)));
    // Tells the footer's layout to ask for the button's size again after the text has changed.
    apply_->updateGeometry();
    const OverlayOffset offset = overlay_drag_offset(state.overlay_moves, kOverlayId);
    set_offset(QPointF(offset.x, offset.y));
    setGeometry(parentWidget()->rect());
    show();
    raise();
    // The chosen answer holds the keyboard: Space keeps it, Enter applies it.
    for (ConflictChoiceCard* card : cards_) {
        if (card->choice() == paste.conflict_choice) focus_overlay_first(*this, card);
    }
}

// Replaces the whole panel. Values that vary with the answers are not set here; sync fills them in
// straight afterwards.
void PasteConflictOverlay::build(const PendingPaste& pending, bool move) {
    // Deletion is put off to the event loop, because a refresh can be set off by a widget inside
    // the old panel whose handler is still running.
    if (panel()) panel()->deleteLater();
    // Both lists hold plain pointers into the old panel, and sync would follow them after its
    // deletion if they were kept.
    row_ticks_.clear();
    cards_.clear();
    const int rem = int(ui_text_size(workspace_->state().current_settings));
    const int half = rem / 2;
    const QPointer<StoryWorkspace> handle = workspace_;
    // The handlers below share this wrapper, which does nothing once the workspace is gone. They
    // copy it, so it stays valid after build returns.
    const auto change = [handle](std::function<void(WorkspaceState&)> fn) {
        if (handle) handle->update(fn);
    };

    auto* panel = new OverlayPanel("conflict-panel", 10);
    panel->setFixedWidth(kPanelWidth);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    QWidget* header = make_dialog_header(qs(conflict_header_text(pending)), panel);
    header->setObjectName("conflict-dlg-h");
    header->installEventFilter(this);
    header->layout()->addWidget(
        new OverlayHint(qs(conflict_caption(pending, move)), PaletteToken::Muted, header));
    auto* close = new KitButton("", ButtonStyle::ghost, ButtonSize::extra_small, header);
    close->setObjectName("conflict-x");
    show_stroke_icon(close, StrokeIcon::cross, 14, PaletteToken::Muted);
    connect(close, &QAbstractButton::clicked, this, [this] { cancel(); });
    header->layout()->addWidget(close);
    column->addWidget(header);

    QWidget* body = make_dialog_body(rem, panel);
    auto* body_column = static_cast<QVBoxLayout*>(body->layout());

    // The table: a heading row, then the rows in a scrolling list at most 200 px high in all.
    auto* table = new QWidget(body);
    table->setObjectName("conflict-table");
    table->setAttribute(Qt::WA_StyledBackground);
    // The colour is written with its alpha; the default form of name() would drop it and turn a
    // translucent border solid.
    table->setStyleSheet(QStringLiteral("#conflict-table { border: 1px solid %1; border-radius: 6px; }")
                             .arg(palette_qcolor(PaletteToken::Border).name(QColor::HexArgb)));
    // Less the 2 px of margins and the 28 px heading, 170 px remain for the list: five rows of 32
    // px fit, and further ones scroll.
    table->setMaximumHeight(200);
    auto* table_column = new QVBoxLayout(table);
    table_column->setContentsMargins(1, 1, 1, 1);
    table_column->setSpacing(0);
    // The heading and the rows both go through here, so their cells get the same order, gaps and
    // margins. second and badge may be null; the name takes the space the fixed cells leave.
    const auto add_cells = [&](QHBoxLayout* line, QWidget* first, QWidget* second, QLabel* name,
                               QLabel* existing, QLabel* incoming, QWidget* badge) {
        line->setContentsMargins(half, 0, half, 0);
        line->setSpacing(half);
        line->addWidget(first);
        if (second) line->addWidget(second);
        line->addWidget(name, 1);
        for (QLabel* info : {existing, incoming}) {
            info->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            line->addWidget(info);
        }
        auto* badge_cell = new QHBoxLayout;
        badge_cell->setContentsMargins(0, 0, 0, 0);
        // Pushes the badge to the right edge of its cell, whatever the width of its word.
        badge_cell->addStretch(1);
        if (badge) badge_cell->addWidget(badge);
        // The line must already be installed on its widget, since the parent is read from it; both
        // callers create the layout with that widget.
        auto* holder = new QWidget(line->parentWidget());
        holder->setFixedWidth(kBadgeCell);
        holder->setLayout(badge_cell);
        line->addWidget(holder);
    };
    auto* heading = new QWidget(table);
    heading->setObjectName("conflict-heading");
    heading->setAttribute(Qt::WA_StyledBackground);
    heading->setStyleSheet(QStringLiteral("#conflict-heading { background: %1; border-bottom: 1px solid %2; }")
                               .arg(palette_qcolor(PaletteToken::Raised).name(QColor::HexArgb),
                                    palette_qcolor(PaletteToken::Border).name(QColor::HexArgb)));
    heading->setFixedHeight(28);
    // Stands where the rows have their tick box.
    auto* spacer = new QWidget(heading);
    spacer->setFixedWidth(16);
    const auto head = [&](const char* key) {
        return cell_label(qs(tovimar::tr(key)), 12, PaletteToken::Muted, heading, 0, false, 500);
    };
    QLabel* existing_head = head("Existing");
    QLabel* incoming_head = head("Incoming");
    // head makes stretching labels, so the information columns get their width here; set this way,
    // their titles are not cut with an ellipsis.
    for (QLabel* label : {existing_head, incoming_head}) label->setFixedWidth(kInfoWidth);
    add_cells(new QHBoxLayout(heading), spacer, nullptr, head("Name"), existing_head,
              incoming_head, nullptr);
    table_column->addWidget(heading);

    auto* scroll = new QScrollArea(table);
    scroll->setObjectName("conflict-tbl");
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    // Together with the transparent sheet on the rows, this lets the table's own background show
    // through the scroll area.
    scroll->viewport()->setAutoFillBackground(false);
    auto* rows = new QWidget;
    rows->setObjectName("conflict-rows");
    rows->setStyleSheet(QStringLiteral("#conflict-rows { background: transparent; }"));
    auto* rows_column = new QVBoxLayout(rows);
    rows_column->setContentsMargins(0, 0, 0, 0);
    rows_column->setSpacing(0);
    // Nothing is ever put into this cache, so the icons are chosen without stored shell icons.
    // Being static, it outlives every widget that is handed it.
    static const ShellIconMemoryCache no_icons;
    const std::vector<ConflictRow> conflict_rows = paste_conflict_rows(pending);
    for (size_t i = 0; i < conflict_rows.size(); ++i) {
        const ConflictRow& conflict = conflict_rows[i];
        // The name is copied into the handler because the row list is local to build and gone by
        // the time of a press.
        auto* row = new PressRow(
            [change, name = conflict.name] {
                change([name](WorkspaceState& s) {
                    std::set<std::string>& excluded = s.paste.conflict_excluded;
                    // erase returns how many names it removed: 1 means the name was excluded and
                    // is now back in, 0 means it was not there and gets inserted. A second press
                    // restores the first state.
                    if (!excluded.erase(name)) excluded.insert(name);
                });
            },
            rows);
        row->setObjectName(QStringLiteral("conflict-row-%1").arg(i));
        row->setMinimumHeight(32);
        if (i + 1 < conflict_rows.size()) {
            row->setAttribute(Qt::WA_StyledBackground);
            row->setStyleSheet(QStringLiteral("#conflict-row-%1 { border-bottom: 1px solid %2; }")
                                   .arg(i)
                                   .arg(palette_qcolor(PaletteToken::Border).name(QColor::HexArgb)));
        }
        auto* tick = new TickBox(row);
        // Pairs the tick with the name, the key by which sync looks it up among the excluded ones.
        row_ticks_.emplace_back(conflict.name, tick);
        QLabel* name = cell_label(qs(conflict.name), 13, PaletteToken::Text, row);
        auto* badge = new ConflictBadge(qs(conflict_badge(conflict.comparison)),
                                        conflict.comparison > 0, row);
        add_cells(new QHBoxLayout(row), tick,
                  path_icon_element(conflict.name, conflict.existing_is_folder, no_icons, row),
                  name, cell_label(qs(conflict.existing), 12, PaletteToken::Muted, row, kInfoWidth, true),
                  cell_label(qs(conflict.incoming), 12, PaletteToken::Muted, row, kInfoWidth, true),
                  badge);
        rows_column->addWidget(row);
    }
    // Keeps a short list at the top of the scroll area.
    rows_column->addStretch(1);
    scroll->setWidget(rows);
    table_column->addWidget(scroll, 1);
    body_column->addWidget(table);

    // The answers, two cards to a line.
    auto* cards = new QGridLayout;
    cards->setContentsMargins(0, half, 0, 0);
    cards->setSpacing(half);
    const std::array<ConflictCard, 4> all = conflict_cards();
    for (size_t i = 0; i < all.size(); ++i) {
        auto* card = new ConflictChoiceCard(
            all[i], rem * 3 / 4,
            [change, choice = all[i].choice] {
                // Choosing a card only records the answer; no paste is settled until the apply
                // button is pressed.
                change([choice](WorkspaceState& s) { s.paste.conflict_choice = choice; });
            },
            body);
        card->setObjectName(QStringLiteral("conflict-pol-%1").arg(i));
        // A plain pointer for sync; the card belongs to the body and goes with the panel.
        cards_.push_back(card);
        // Index 2 lands in row 1, column 0, so the answers read left to right and then down.
        cards->addWidget(card, int(i / 2), int(i % 2));
    }
    body_column->addLayout(cards);
    column->addWidget(body, 1);

    QWidget* footer = make_dialog_footer(rem, panel);
    auto* buttons = static_cast<QHBoxLayout*>(footer->layout());
    apply_all_ = new TickRow(
        "conflict-apply-all", qs(tovimar::tr("Apply to all conflicts in this operation")), 12,
        PaletteToken::Muted,
        [change] {
            // Flips the value found in the state at the time of the click, so no copy of it can
            // get out of step.
            change([](WorkspaceState& s) { s.paste.conflict_apply_all = !s.paste.conflict_apply_all; });
        },
        footer);
    // Inserted at the front, ahead of anything make_dialog_footer may have put in the layout; the
    // stretch after it keeps the tick line left and the buttons right.
    buttons->insertWidget(0, apply_all_);
    buttons->insertStretch(1, 1);
    auto* cancel_button = new KitButton(qs(tovimar::tr("Cancel copy")), ButtonStyle::ghost,
                                        ButtonSize::small, footer);
    cancel_button->setObjectName("conflict-cancel");
    connect(cancel_button, &QAbstractButton::clicked, this, [this] { cancel(); });
    buttons->addWidget(cancel_button);
    // Starts without text, because its label depends on the answers and is written by sync.
    auto* apply = new KitButton("", ButtonStyle::primary, ButtonSize::small, footer);
    apply->setObjectName("conflict-apply");
    connect(apply, &QAbstractButton::clicked, this, [change] {
        // The time is taken when the button is pressed, not when the panel is built.
        change([](WorkspaceState& s) { resolve_paste_conflicts(s, note_now()); });
    });
    buttons->addWidget(apply);
    apply_ = apply;
    column->addWidget(footer);
    set_panel(panel);
}

}  // namespace tovimar
