/*
 * Lays out the toolbar from the list of button specs and fits it to the width at hand. A refresh
 * of the workspace runs sync, which takes over the colours, rebuilds the row when the wide flag
 * has changed and otherwise only fits it again. The fitting is done by give_way, after each build,
 * resize and refresh: it hides the pieces that find no room and remembers their ids in moved_. A
 * press hands those ids to the menu it opens, or runs the button's id as a command on the state.
 */
#include "view/ui/toolbar.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <set>

#include "commands/toolbar_commands.h"
#include "data/translation.h"
#include "kit/kit_colors.h"
#include "view/model/toolbar_model.h"
#include "view/ui/toolbar_button.h"
#include "view/ui/toolbar_menus.h"
#include "workspace/tab_rename.h"
#include "workspace/ui/story_workspace.h"
#include "workspace/window_chrome.h"

namespace tovimar {
namespace {

// These ids open a menu; pressed() sends any other id to run_toolbar_button.
bool opens_menu(const QString& id) {
    return id == "tb-create-more" || id == "tb-organize" || id == "sort-menu" || id == "layout" ||
           id == "tb-more";
}

// Used both for the layout and for the sums in give_way; the two agree only while they share these
// values.
constexpr int kButtonGap = 2;
constexpr int kSeparatorWidth = 13;

// Masks off the alpha byte that rgb() sets: 0xFF202020 becomes 0x202020.
uint32_t rgb_of(PaletteToken token) { return palette_qcolor(token).rgb() & 0xFFFFFF; }

// 1 × 20 px in the border colour, 6 px clear on both sides.
class Separator : public QWidget {
public:
    Separator(const QColor* colour, QWidget* parent) : QWidget(parent), colour_(colour) {
        setFixedSize(kSeparatorWidth, 20);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(QRect(6, 0, 1, 20), *colour_);
    }

private:
    // Points at the toolbar's border_ instead of copying it, so a new colour from sync shows at
    // the next paint without a rebuild.
    const QColor* colour_;
};

}  // namespace

Toolbar::Toolbar(StoryWorkspace* workspace, QWidget* parent)
    : QWidget(parent), workspace_(workspace) {
    setObjectName("chrome-toolbar-row");
    setFixedHeight(40);
    // A narrow window cuts the row off at its right end instead of being held wide by it.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    setMinimumWidth(1);
    auto* row = new QHBoxLayout(this);
    // Keeps the layout from putting size limits of its own on the row, which has to be able to get
    // narrower than its buttons.
    row->setSizeConstraint(QLayout::SetNoConstraint);
    row->setContentsMargins(7, 0, 7, 1);  // 0.5 rem sides, the 1 px bottom border
    row->setSpacing(0);
    connect(workspace, &StoryWorkspace::refreshed, this, &Toolbar::sync);
    // Needed before sync: built_wide_ starts as false, so for a narrow window sync would see no
    // change and leave the row empty.
    build(workspace->state().toolbar_wide);
    sync();
}

// Replaces the whole row. Deleting the old groups deletes their buttons as well, which resets the
// QPointers to the More and hidden-items buttons; a row without one of them leaves its pointer
// null.
void Toolbar::build(bool wide) {
    auto* row = static_cast<QHBoxLayout*>(layout());
    // Deleted widgets leave the layout by themselves. The loop below then removes what remains,
    // such as the stretch, which would otherwise pile up with each build.
    for (QWidget* item : items_) delete item;
    items_.clear();
    pieces_.clear();
    while (QLayoutItem* item = row->takeAt(0)) delete item;
    built_wide_ = wide;

    QWidget* group = nullptr;
    QWidget* separator = nullptr;
    QHBoxLayout* group_row = nullptr;
    // Zero stands for no group yet, so the specs must number their groups from 1; a new number
    // opens the next group.
    uint8_t group_number = 0;
    ToolbarButton* new_folder = nullptr;
    for (const ToolbarButtonSpec& spec : toolbar_buttons(wide, hidden_shown_)) {
        const QString id = QString::fromStdString(spec.id);
        if (spec.group != group_number) {
            // "tb-more" follows group 4 without a separator.
            if (group) {
                separator = new Separator(&border_, this);
                row->addWidget(separator);
                items_.push_back(separator);
            }
            group = new QWidget(this);
            group_row = new QHBoxLayout(group);
            group_row->setContentsMargins(0, 0, 0, 0);
            group_row->setSpacing(kButtonGap);
            row->addWidget(group);
            items_.push_back(group);
            group_number = spec.group;
        }
        auto* button = new ToolbarButton(id, toolbar_button_icon(spec.id, hidden_shown_), group);
        button->setToolTip(QString::fromStdString(spec.tooltip));
        if (spec.id == "tb-organize") button->set_menu_text(QString::fromStdString(tovimar::tr("Organize")));
        if (spec.id == "tb-more") {
            button->set_menu_text(QString::fromStdString(tovimar::tr("More")));
            more_button_ = button;
        }
        connect(button, &QAbstractButton::clicked, this, [this, id, button] { pressed(id, button); });
        if (spec.id == "toggle-hidden") hidden_button_ = button;
        if (spec.id == "tb-create-new-folder") {
            // Held back until "tb-create-more" puts both buttons into one split, so this spec has
            // to come before that one.
            new_folder = button;
            continue;
        }
        QWidget* shown = button;
        std::string piece_id = spec.id;
        if (spec.id == "tb-create-more") {
            button->make_split_chevron();
            shown = new ToolbarSplit(new_folder, button, group);
            // The split counts as one piece under its own id, so its two buttons stay or move
            // together.
            piece_id = "tb-create-split";
        }
        group_row->addWidget(shown);
        // The width is the full one at build time; for the split it is 32 + 14 + 2 = 48 px.
        pieces_.push_back({{piece_id, spec.group, shown->sizeHint().width()}, shown, group, separator});
    }
    row->addStretch(1);
    give_way();
}

// Decides what is visible without building anything. A wide row, or one without a More button,
// moves nothing and shows all its pieces.
void Toolbar::give_way() {
    moved_.clear();
    if (!built_wide_ && more_button_) {
        std::vector<ToolbarRowItem> row;
        for (const Piece& piece : pieces_) {
            row.push_back(piece.item);
            // Measured again with its text, because the text may have changed since the build and
            // the button may be showing its short form now.
            if (piece.widget == more_button_) row.back().width = more_button_->width_with_text(true);
        }
        const QMargins margins = layout()->contentsMargins();
        // Gets both widths of the More button and the room between the side margins: a row of 800
        // px leaves 800 - 7 - 7 = 786.
        const ToolbarGiveWay way = toolbar_give_way(
            row, {kButtonGap, kSeparatorWidth, more_button_->width_with_text(false)},
            width() - margins.left() - margins.right());
        moved_ = way.moved;
        more_button_->set_text_shown(way.more_text);
        // Without its text the button still names itself on hover.
        more_button_->setToolTip(way.more_text ? QString() : more_button_->menu_text());
    }
    std::set<QWidget*> shown_groups;
    for (const Piece& piece : pieces_) {
        const bool stays =
            std::find(moved_.begin(), moved_.end(), piece.item.id) == moved_.end();
        piece.widget->setVisible(stays);
        if (stays) shown_groups.insert(piece.group);
    }
    // A second pass, since a group may go only when none of its pieces stays; its separator goes
    // with it, or the line would stand beside nothing.
    for (const Piece& piece : pieces_) {
        const bool group_shown = shown_groups.contains(piece.group);
        piece.group->setVisible(group_shown);
        if (piece.separator) piece.separator->setVisible(group_shown);
    }
}

void Toolbar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    give_way();
}

void Toolbar::pressed(const QString& id, ToolbarButton* button) {
    if (!workspace_) return;
    if (opens_menu(id)) {
        // The menu gets the ids that give_way took off the row.
        open_toolbar_menu(*workspace_, id, button, moved_);
        return;
    }
    workspace_->update([&](WorkspaceState& s) { run_toolbar_button(s, id.toStdString()); });
}

void Toolbar::sync() {
    if (!workspace_) return;
    const WorkspaceState& state = workspace_->state();
    const WindowChrome chrome = window_chrome(
        state.current_settings.colors,
        {rgb_of(PaletteToken::Chrome), rgb_of(PaletteToken::Bg), rgb_of(PaletteToken::Border)});
    // fromRgb() makes the colour opaque, so the value needs no alpha byte.
    surface_ = QColor::fromRgb(chrome.toolbar);
    border_ = QColor::fromRgb(chrome.border);
    if (state.toolbar_wide != built_wide_) build(state.toolbar_wide);
    else give_way();  // a text in another language may need other room
    // The icon and tooltip are swapped in place. hidden_shown_ changes only here, and build reads
    // it, so a rebuilt row starts with the matching icon.
    if (state.yazi_config.show_hidden != hidden_shown_ && hidden_button_) {
        hidden_shown_ = state.yazi_config.show_hidden;
        hidden_button_->set_icon(toolbar_button_icon("toggle-hidden", hidden_shown_));
        hidden_button_->setToolTip(
            QString::fromStdString(tovimar::tr(hidden_shown_ ? "hide . items" : "show . items")));
    }
    update();
}

void Toolbar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), surface_);
    painter.fillRect(QRect(0, height() - 1, width(), 1), border_);
}

// Presses on separators and between buttons arrive here as well, because a plain widget passes
// them on to its parent.
void Toolbar::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && workspace_) {
        workspace_->update([](WorkspaceState& s) { commit_tab_rename(s); });
    }
    QWidget::mousePressEvent(event);
}

void install_toolbar(StoryWorkspace& workspace) {
    // The constructor already builds the row, syncs it and connects it to refreshed, so no further
    // call is needed.
    workspace.set_toolbar(new Toolbar(&workspace));
}

}  // namespace tovimar
