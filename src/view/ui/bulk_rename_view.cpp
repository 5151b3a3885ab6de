/*
 * Shows the overlay that renames the selected files by a template, with a table of old and new
 * names. The template lives in the workspace state: typing in the input and pressing a chip both
 * change it there, and sync writes it back to the input and calls show_preview. That works out new
 * names only when the selected paths or the template differ from the last ones shown, and hands
 * the result to the model, from which the delegate paints the rows. Enter in the input and the
 * button in the footer both run apply_bulk_rename on the state.
 */
#include "view/ui/bulk_rename_view.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "commands/command_context.h"
#include "commands/file_commands.h"
#include "data/font_families.h"
#include "data/plural_words.h"
#include "data/translation.h"
#include "kit/applied_palette.h"
#include "kit/choice_list.h"
#include "kit/dialog_parts.h"
#include "kit/geometry_dump.h"
#include "kit/kit_button.h"
#include "kit/kit_colors.h"
#include "kit/kit_line_edit.h"
#include "kit/kit_theme.h"
#include "kit/overlay_host.h"
#include "kit/plain_parts.h"
#include "kit/qt_text.h"
#include "kit/stroke_icon.h"
#include "kit/theme_follow.h"
#include "kit/truncate.h"
#include "view/model/bulk_rename_preview.h"
#include "view/ui/bulk_rename_model.h"
#include "workspace/overlay_moves.h"
#include "workspace/ui/overlay_drag.h"
#include "workspace/ui/story_workspace.h"

namespace tovimar {

namespace {

// The layer's name, the header drag and the entry passed with overlay_moves all use this id and
// have to agree.
constexpr std::string_view kOverlayId = "bulk-rename-overlay";
constexpr int kRowHeight = 32;
// Used by the table's head as well as by the painted rows, so a change moves both together.
constexpr int kOldWidth = 240;
constexpr int kBadgeCell = 56;
constexpr int kGap = 8;
// A token's place in this list is also the number in its chip's object name: "bulk-tok-3" is {i}.
constexpr std::array<std::string_view, 7> kTokens = {"{name}", "{stem}",  "{ext}",      "{i}",
                                                     "{i:02}", "{index}", "{index:03}"};


QFont mono_font(qreal px, QFont::Weight weight = QFont::Normal) {
    QFont font(kit_mono_family);
    // Pixel sizes are whole numbers, so fractions are cut off: 18 * 0.75 = 13.5 becomes 13.
    font.setPixelSize(static_cast<int>(px));
    font.setWeight(weight);
    return font;
}

// Old name, chevron, new name in `ok`, and the clash badge.
class BulkRowDelegate : public QStyledItemDelegate {
public:
    BulkRowDelegate(const BulkRenameModel* model, int rem, qreal dpr, QObject* parent)
        : QStyledItemDelegate(parent), model_(model), rem_(rem),
          chevron_(stroke_icon(StrokeIcon::chevron_right, 14, palette_qcolor(PaletteToken::Faint),
                               dpr)) {}

    // Only the height matters here; paint takes the width from the rectangle the view gives it.
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
        return {0, kRowHeight};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const auto i = static_cast<size_t>(index.row());
        // Reads the model's lists directly instead of through its roles, so the row has to be
        // checked against their length.
        if (i >= model_->old_names().size()) return;
        // The view paints its rows with one painter; the restore at the end keeps fonts, pens and
        // antialiasing from reaching the next row.
        painter->save();
        const QRect row = option.rect;
        // A line under each row but the last. QRect's bottom is the last pixel row inside it, so
        // the line lies within the row.
        if (i + 1 < model_->old_names().size()) {
            painter->fillRect(QRect(row.left(), row.bottom(), row.width(), 1),
                              palette_qcolor(PaletteToken::Border));
        }
        const QFont text_font = mono_font(rem_ * 0.75);
        int x = row.left() + rem_ / 2;
        // With rem at 16 and a row 600 px wide starting at 0, the old name starts at 8, the
        // chevron at 256 and the new name at 278. The right edge is 599 - 8 = 591, which leaves
        // 591 - 56 - 8 - 278 = 249 px for the new name.
        const int right = row.right() - rem_ / 2;
        painter->setFont(text_font);
        painter->setPen(palette_qcolor(PaletteToken::Text));
        div_truncate(*painter, QRect(x, row.top(), kOldWidth, row.height()),
                     Qt::AlignVCenter | Qt::AlignLeft, qs(model_->old_names()[i]));
        x += kOldWidth + kGap;
        painter->drawPixmap(x, row.center().y() - 7, chevron_);
        x += 14 + kGap;
        // The badge's cell is kept free in rows without a clash too, so new names are cut at the
        // same place in each row. The lower bound of 0 keeps a narrow row from giving a negative
        // width.
        const int new_width = std::max(0, right - kBadgeCell - kGap - x);
        QFont bold = text_font;
        bold.setWeight(QFont::DemiBold);
        painter->setFont(bold);
        painter->setPen(palette_qcolor(PaletteToken::Ok));
        div_truncate(*painter, QRect(x, row.top(), new_width, row.height()),
                     Qt::AlignVCenter | Qt::AlignLeft, qs(model_->preview().new_names[i]));
        if (model_->preview().in_conflict[i]) {
            QFont badge_font = option.font;
            badge_font.setPixelSize(10);
            const QString word = trq("conflict");
            // The word plus 6 px on either side; the badge is then set against the right edge of
            // the row.
            const int width = QFontMetrics(badge_font).horizontalAdvance(word) + 12;
            // The half pixels put the 1 px outline on the middle of the pixels, where antialiasing
            // leaves it sharp.
            const QRectF badge(right - width + 0.5, row.center().y() - 9 + 0.5, width - 1, 17);
            painter->setRenderHint(QPainter::Antialiasing);
            painter->setPen(palette_qcolor(PaletteToken::Warn));
            painter->setBrush(Qt::NoBrush);
            painter->drawRoundedRect(badge, 4, 4);
            painter->setFont(badge_font);
            painter->drawText(badge, Qt::AlignCenter, word);
        }
        painter->restore();
    }

private:
    // Not owned: the model and this delegate are both children of the table.
    const BulkRenameModel* model_;
    int rem_;
    QPixmap chevron_;
};

// A token that appends itself to the template when pressed.
class TokenChip : public QLabel {
public:
    TokenChip(size_t i, std::string_view token, std::function<void()> press, QWidget* parent)
        : QLabel(qs(std::string(token)), parent), press_(std::move(press)) {
        setObjectName(QString("bulk-tok-%1").arg(i));
        setFont(mono_font(11));
        setFixedHeight(20);
        setCursor(Qt::PointingHandCursor);
        // Its sheet holds theme colours: made again after every theme switch.
        follow_theme(this, [this] { set_lit(lit_); });
    }

protected:
    void enterEvent(QEnterEvent*) override { set_lit(true); }
    void leaveEvent(QEvent*) override { set_lit(false); }
    void mousePressEvent(QMouseEvent* event) override {
        // Acts on the press and not on the release; an empty callback is left alone.
        if (event->button() == Qt::LeftButton && press_) press_();
    }

private:
    void set_lit(bool lit) {
        // Remembered so that a theme switch during hovering remakes the sheet in the same state.
        lit_ = lit;
        // The hover colour is written with its alpha, which the plain name() would drop.
        setStyleSheet(QString("color: %1; background: %2; border: 1px solid %3; "
                              "border-radius: 6px; padding: 0 7px;")
                          .arg(palette_qcolor(PaletteToken::Muted).name(),
                               lit ? palette_qcolor(PaletteToken::Hover).name(QColor::HexArgb)
                                   : QString("transparent"),
                               palette_qcolor(PaletteToken::Border).name()));
    }
    std::function<void()> press_;
    bool lit_ = false;
};

// The rows on screen carry their ids for the geometry dump.
class BulkPreviewList : public QListView, public PaintedIds {
public:
    using QListView::QListView;

    // Walks from the row at the top of the viewport down to the first one below it, so the cost
    // follows what is on screen and not the number of files.
    std::vector<std::pair<QString, QRect>> painted_ids() const override {
        std::vector<std::pair<QString, QRect>> ids;
        const QModelIndex first = indexAt(QPoint(1, 1));
        // There is no row at the top when the list is empty.
        if (!first.isValid()) return ids;
        for (int row = first.row(); row < model()->rowCount(); ++row) {
            const QModelIndex index = model()->index(row, 0);
            const QRect rect = visualRect(index);
            // A row cut off by the lower edge still counts: in a viewport 200 px high the 32 px
            // rows with tops at 0 to 192 are listed, and the one at 224 ends the loop.
            if (rect.top() > viewport()->height()) break;
            // visualRect speaks in viewport coordinates, while the ids are given relative to the
            // list itself.
            ids.emplace_back(index.data(BulkRenameModel::kIdRole).toString(),
                             QRect(viewport()->mapTo(this, rect.topLeft()), rect.size()));
        }
        return ids;
    }
};

QLabel* heading(const QString& text, QWidget* parent) {
    QLabel* label = plain_text(text, 11, PaletteToken::Muted, parent);
    QFont font = label->font();
    font.setPixelSize(11);
    font.setWeight(QFont::Medium);
    label->setFont(font);
    return label;
}

}  // namespace

// The workspace must not be null, as build reads its settings and inputs at once.
BulkRenameView::BulkRenameView(StoryWorkspace* workspace, QWidget* parent)
    : OverlayLayer(qs(std::string(kOverlayId)), Placement::centred, parent),
      workspace_(workspace) {
    connect(this, &OverlayLayer::pressed_outside, this, &BulkRenameView::close_silently);
    connect(workspace, &StoryWorkspace::refreshed, this, &BulkRenameView::sync);
    build();
    hide();
}

// Drops only the open flag. The template stays in the state, and the hiding and the return of the
// focus follow in sync.
void BulkRenameView::close_silently() {
    if (workspace_) workspace_->update([](WorkspaceState& s) { s.bulk_rename_open = false; });
}

void BulkRenameView::build() {
    const int rem = static_cast<int>(ui_text_size(workspace_->state().current_settings));
    const QPointer<StoryWorkspace> handle = workspace_;
    auto* panel = new OverlayPanel("bulk-rename-panel", 10);
    panel->setFixedSize(720, 560);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    header_ = make_dialog_header({}, panel);
    header_->setObjectName("bulk-rename-dlg-h");
    header_->installEventFilter(this);
    // Looks up the title before the close button is added, while the header holds only what
    // make_dialog_header put in. The text comes from show_preview, as it contains the count.
    title_ = header_->findChild<QLabel*>();
    add_dialog_close_button(header_, "bulk-rename-x", [this] { close_silently(); });
    column->addWidget(header_);

    QWidget* body = make_dialog_body(rem, panel);
    auto* body_column = static_cast<QVBoxLayout*>(body->layout());
    // The input belongs to the workspace's set of inputs and is moved into this card. It may be
    // null, which is why each later use checks it.
    input_ = workspace_->inputs().bulk_rename_input;
    if (input_) {
        input_->setParent(body);
        input_->setFixedHeight(30);
        input_->setFont(mono_font(13));
        follow_theme_sheet(input_, [] {
            return QString("QLineEdit { background: %1; color: %2; border: 1px solid %3; "
                           "border-radius: 6px; padding: 0 6px; }")
                .arg(palette_qcolor(PaletteToken::Bg).name(),
                     palette_qcolor(PaletteToken::Text).name(),
                     palette_qcolor(PaletteToken::Border).name());
        });
        // Lets eventFilter see Enter before the line edit does.
        input_->installEventFilter(this);
        input_->show();
        body_column->addWidget(input_);
        // Each edit goes to the state. The sync that follows finds the same text in the input and
        // leaves it alone, so the round trip ends there.
        connect(input_, &QLineEdit::textChanged, this, [handle](const QString& text) {
            if (handle) {
                handle->update([text = text.toStdString()](WorkspaceState& s) {
                    s.bulk_rename_template = text;
                });
            }
        });
    }
    auto* chips = new QHBoxLayout;
    chips->setSpacing(6);
    for (size_t i = 0; i < kTokens.size(); ++i) {
        chips->addWidget(new TokenChip(i, kTokens[i],
                                       [handle, token = std::string(kTokens[i])] {
                                           if (!handle) return;
                                           handle->update([token](WorkspaceState& s) {
                                               // The token goes to the end of the template,
                                               // wherever the cursor is; sync then puts the longer
                                               // text into the input.
                                               s.bulk_rename_template += token;
                                           });
                                       },
                                       body));
    }
    chips->addStretch(1);
    body_column->addLayout(chips);

    auto* box = new QWidget(body);
    box->setObjectName("bulk-preview-box");
    box->setAttribute(Qt::WA_StyledBackground);
    follow_theme_sheet(box, [] {
        return QString("#bulk-preview-box { border: 1px solid %1; border-radius: 6px; }")
            .arg(palette_qcolor(PaletteToken::Border).name());
    });
    box->setMaximumHeight(300);
    auto* box_column = new QVBoxLayout(box);
    // One pixel on each side keeps the head and the table off the box's border.
    box_column->setContentsMargins(1, 1, 1, 1);
    box_column->setSpacing(0);
    auto* head = new QWidget(box);
    head->setObjectName("bulk-preview-head");
    head->setFixedHeight(28);
    head->setAttribute(Qt::WA_StyledBackground);
    follow_theme_sheet(head, [] {
        // The radius is 5 because the head lies inside the box's 1 px border with its radius of 6.
        return QString("#bulk-preview-head { background: %1; border-bottom: 1px solid "
                       "%2; border-top-left-radius: 5px; border-top-right-radius: 5px; }")
            .arg(palette_qcolor(PaletteToken::Raised).name(),
                 palette_qcolor(PaletteToken::Border).name());
    });
    auto* head_row = new QHBoxLayout(head);
    head_row->setContentsMargins(rem / 2, 0, rem / 2, 0);
    head_row->setSpacing(kGap);
    QLabel* old_title = heading(trq("Old name"), head);
    // The same width as the old name in the painted rows; the fixed space at the end of the head
    // stands for their badge cell.
    old_title->setFixedWidth(kOldWidth);
    head_row->addWidget(old_title);
    head_row->addSpacing(16);
    head_row->addWidget(heading(trq("New name"), head), 1);
    head_row->addSpacing(kBadgeCell);
    box_column->addWidget(head);

    table_ = new BulkPreviewList(box);
    table_->setObjectName("bulk-preview-table");
    // The table is the parent of the model, so the two go together.
    model_ = new BulkRenameModel(table_);
    table_->setModel(model_);
    table_->setItemDelegate(new BulkRowDelegate(model_, rem, devicePixelRatioF(), table_));
    set_up_painted_list(*table_);
    box_column->addWidget(table_, 1);
    // Takes the table's place when nothing is selected; show_preview shows exactly one of the two.
    empty_hint_ = plain_text(trq("multi-select files first (Space / visual mode / Shift+click)"),
                             rem * 3 / 4, PaletteToken::Muted, box);
    empty_hint_->setContentsMargins(rem / 2, rem * 3 / 4, rem / 2, rem * 3 / 4);
    box_column->addWidget(empty_hint_);
    body_column->addWidget(box, 1);
    column->addWidget(body, 1);

    QWidget* footer = make_dialog_footer(rem, panel);
    auto* buttons = static_cast<QHBoxLayout*>(footer->layout());
    summary_ = plain_text({}, 11, PaletteToken::Muted, footer);
    summary_->setObjectName("bulk-summary");
    buttons->insertWidget(0, summary_);
    auto* cancel = new KitButton(trq("Cancel"), ButtonStyle::ghost, ButtonSize::small, footer);
    cancel->setObjectName("bulk-cancel");
    connect(cancel, &QAbstractButton::clicked, this, &BulkRenameView::close_silently);
    buttons->addWidget(cancel);
    // Made without a text, since show_preview writes the count into it.
    apply_ = new KitButton({}, ButtonStyle::primary, ButtonSize::small, footer);
    apply_->setObjectName("bulk-apply");
    connect(apply_, &QAbstractButton::clicked, this, [handle] {
        // Works from the state at the time of the press and not from the rows in the model.
        if (handle) handle->update([](WorkspaceState& s) { apply_bulk_rename(s, note_now()); });
    });
    buttons->addWidget(apply_);
    column->addWidget(footer);
    set_panel(panel);
}

void BulkRenameView::show_preview(const WorkspaceState& state) {
    std::vector<std::string> paths = selected_paths(state);
    // The flag is needed beside the two comparisons: at first the stored paths and template are
    // empty, and an empty selection with an empty template would match them and leave the title,
    // the summary and the button blank.
    if (preview_fresh_ && paths == shown_paths_ && state.bulk_rename_template == shown_template_) {
        return;
    }
    preview_fresh_ = true;
    std::vector<std::string> names = bulk_rename_names(paths);
    BulkRenamePreview preview = bulk_rename_preview(names, state.bulk_rename_template);
    const std::string n = std::to_string(names.size());
    title_->setText(qs(tr_count(names.size(), "Bulk rename {n} item", "Bulk rename {n} items")));
    // Clashes are counted within the total, not taken off it: three files with one clash read "3
    // renames · 1 conflict", and the button still says "Rename 3".
    summary_->setText(qs(tr_count(names.size(), "{n} rename", "{n} renames") + " \u00b7 " +
                         tr_count(preview.conflicts, "{n} conflict", "{n} conflicts")));
    apply_->setText(qs(tr_named("Rename {n}", {{"n", n}})));
    table_->setVisible(!names.empty());
    empty_hint_->setVisible(names.empty());
    // The names are moved away here, so whatever reads them has to stay above this line.
    model_->replace(std::move(names), std::move(preview));
    // Stored last, because the names were made from these paths before the move.
    shown_paths_ = std::move(paths);
    shown_template_ = state.bulk_rename_template;
}

void BulkRenameView::sync() {
    if (!workspace_) return;
    const WorkspaceState& state = workspace_->state();
    if (!state.bulk_rename_open) {
        // Only the first sync after closing gets in here. Doing this at each refresh would keep
        // pulling the focus back to the workspace view.
        if (shown_) {
            shown_ = false;
            // The next opening then works the preview out again even if the selection and the
            // template are unchanged.
            preview_fresh_ = false;
            hide();
            workspace_->view()->setFocus(Qt::OtherFocusReason);
        }
        return;
    }
    // The text is set only when it differs, because setText would move the cursor to the end after
    // each key typed in the middle.
    if (input_ && input_->text().toStdString() != state.bulk_rename_template) {
        // Keeps textChanged from starting another state update in the middle of this sync.
        const QSignalBlocker quiet(input_);
        input_->setText(qs(state.bulk_rename_template));
    }
    show_preview(state);
    shown_ = true;
    // The focus moves only when present_overlay returns true, so other refreshes leave cursor and
    // selection alone. With everything selected, the next key typed replaces the template.
    if (present_overlay(*this, state.overlay_moves, kOverlayId) && input_) {
        input_->setFocus(Qt::OtherFocusReason);
        input_->selectAll();
    }
}

bool BulkRenameView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == header_ && begin_overlay_drag(workspace_, watched, event, kOverlayId)) {
        return true;
    }
    if (watched == input_ && event->type() == QEvent::KeyPress && workspace_) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Covers the main Enter key and the one on the keypad. Returning true ends the event here,
        // so the line edit does not get it.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            workspace_->update([](WorkspaceState& s) { apply_bulk_rename(s, note_now()); });
            return true;
        }
    }
    // Other keys and events go on to the base class, so typing works as usual.
    return OverlayLayer::eventFilter(watched, event);
}

void install_bulk_rename_view(StoryWorkspace& workspace) {
    // The view is a child of the workspace's view, which also takes the focus back when the
    // overlay closes.
    workspace.overlays()->add(OverlayKind::bulk_rename,
                              new BulkRenameView(&workspace, workspace.view()));
}

}  // namespace tovimar
