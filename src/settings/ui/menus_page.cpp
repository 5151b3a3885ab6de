/*
 * Shows the app menu's items as a table and sends each edit to the workspace as a state change;
 * the rows follow when sync brings the new state back. sync rebuilds all rows when the items, the
 * lock or the language differ from what is shown, then places the drag feedback. A drag runs from
 * a Grip's mouse events through grip_pressed, grip_moved and grip_released into the shared
 * `menu_row_drag` state, and show_drag draws it from there. While a drag is on, rebuilds wait,
 * since they would delete the grip that holds the mouse.
 */
#include "settings/ui/menus_page.h"

#include <QContextMenuEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include "data/app_settings.h"
#include "data/translation.h"
#include "kit/element_builders.h"
#include "kit/kit_button.h"
#include "kit/kit_colors.h"
#include "kit/kit_switch.h"
#include "kit/menu_icon.h"
#include "kit/qt_text.h"
#include "kit/settings_blocks.h"
#include "kit/stroke_icon.h"
#include "kit/theme_follow.h"
#include "settings/menu_page_rules.h"
#include "settings/settings_controls.h"
#include "settings/ui/settings_page_controls.h"
#include "workspace/ui/story_workspace.h"

namespace tovimar {
namespace {


// Header cells and row cells share these widths and the same 8 px side margins, which keeps the
// columns aligned. The item column has no width of its own and takes what is left: in a 600 px row
// that is 600 - 16 - 28 - 96 - 110 - 132 = 218 px.
constexpr int kGripWidth = 28;
constexpr int kCategoryWidth = 96;
constexpr int kScopeWidth = 110;
constexpr int kToolsWidth = 132;

void dim(QWidget* widget, qreal opacity) {
    auto* effect = new QGraphicsOpacityEffect(widget);
    effect->setOpacity(opacity);
    widget->setGraphicsEffect(effect);
}

QLabel* icon_label(StrokeIcon icon, int px, PaletteToken ink, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setPixmap(stroke_icon(icon, px, palette_qcolor(ink), parent->devicePixelRatioF()));
    return label;
}

QLabel* menu_icon_label(const std::string& id, PaletteToken ink, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setPixmap(menu_icon(id, palette_qcolor(ink), parent->devicePixelRatioF()));
    return label;
}

// A line 65 × 1 px in the muted colour: a separator's item cell.
QWidget* separator_line(QWidget* parent) {
    auto* line = new QWidget(parent);
    line->setFixedSize(65, 1);
    // Without this a plain child widget paints no background, and the palette's Window colour
    // would not show.
    line->setAutoFillBackground(true);
    follow_theme_role(line, PaletteToken::Muted, QPalette::Window);
    return line;
}

// Builds the stretching item column. The Ignored policy with a minimum width of 0 makes the layout
// disregard the text's own width, so a long label wraps inside the space left over instead of
// pushing the fixed columns out.
QWidget* item_cell(const MenuItem& item, QWidget* parent) {
    auto* cell = new QWidget(parent);
    auto* row = new QHBoxLayout(cell);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    if (item.kind.tag == MenuItemKind::Tag::Separator) {
        row->addWidget(separator_line(cell), 0, Qt::AlignVCenter);
    } else {
        row->addWidget(menu_icon_label(item.id, PaletteToken::Text, cell));
        QLabel* label = settings_text(trq(item.label), 12.5, QFont::Normal, "settings-label", cell);
        label->setWordWrap(true);
        label->setMinimumWidth(0);
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        row->addWidget(label, 1);
    }
    row->addStretch(0);
    cell->setMinimumWidth(0);
    cell->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return cell;
}

QLabel* fixed_text(std::string_view key, int width, QWidget* parent) {
    QLabel* label = settings_text(trq(key), 12, QFont::Normal, "settings-desc", parent);
    label->setFixedWidth(width);
    label->setWordWrap(true);  // a long translation takes a second line
    return label;
}

class MenusPage;

// The grip: a press starts the drag, moves track it over the rows, the release finishes it.
class Grip : public QWidget {
public:
    Grip(MenusPage* page, std::string id, bool enabled, QWidget* parent);

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.drawPixmap((width() - 14) / 2, (height() - 14) / 2,
                           stroke_icon(StrokeIcon::grip, 14, palette_qcolor(PaletteToken::Muted),
                                       devicePixelRatioF()));
    }
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // Not owned: the page is an ancestor of the grip, which goes when the page does.
    MenusPage* page_;
    std::string id_;
};

class MenusPage : public SettingsPage {
public:
    MenusPage(StoryWorkspace& workspace, QWidget* parent) : SettingsPage(parent), workspace_(&workspace) {
        setObjectName("settings-menu-tab");
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        column->addWidget(settings_page_header(
            "Menus", "Choose and order context-menu items. Drag the grip to reorder.", this));
        system_ = settings_switch(
            workspace, "menu-use-system",
            [](WorkspaceState& s, bool on) { set_use_system_menu(s, on, note_now()); }, this);
        column->addWidget(settings_card_rows(
            trq("Source"), {},
            {settings_row("Use the system menu",
                          "Show the basic system menu (open, open with, terminal, clipboard, "
                          "properties) instead of the app menu",
                          system_)},
            this));
        auto* wrap = new QWidget(this);
        wrap->setObjectName("settings-menu-table-wrap");
        wrap->setProperty("kitRole", "settings-card");
        auto* wrap_column = new QVBoxLayout(wrap);
        wrap_column->setContentsMargins(1, 1, 1, 1);
        inner_ = new QWidget(wrap);
        inner_->setObjectName("settings-menu-table-inner");
        auto* inner_column = new QVBoxLayout(inner_);
        inner_column->setContentsMargins(0, 0, 0, 0);
        inner_column->setSpacing(0);
        inner_column->addWidget(header_row(inner_));
        list_ = new QWidget(inner_);
        list_->setObjectName("settings-menu-item-table");
        rows_ = new QVBoxLayout(list_);
        rows_->setContentsMargins(0, 0, 0, 0);
        rows_->setSpacing(0);
        inner_column->addWidget(list_);
        wrap_column->addWidget(inner_);
        column->addWidget(wrap);
    }

    // Brings the page in line with `state`. The order matters: rebuild drops the rows and the
    // ghost, so show_drag must come after it and work on the new ones.
    void sync(const WorkspaceState& state) override {
        const AppSettings& settings = state.current_settings;
        system_->set_on(settings.use_system_menu);
        const MenuScheme* scheme = custom_menu_scheme(settings);
        std::vector<MenuItem> items = scheme ? scheme->items : menu_item_catalogue();
        if (items != shown_items_ || settings.use_system_menu != shown_locked_ ||
            current_language_column() != shown_language_) {
            // A change that arrives during a drag is not lost: the shown_ fields stay old, so the
            // first sync after the release sees the difference and rebuilds.
            if (!dragging_) rebuild(items, settings.use_system_menu);
        }
        show_drag(state.menu_row_drag);
    }

    // Drag steps from a grip, at a global position.
    void grip_pressed(const std::string& id, QPoint global) {
        // Set before the update, so that a sync it causes already finds rebuilds held back.
        dragging_ = true;
        const QPointF at = list_->mapFromGlobal(QPointF(global));
        update_state([&](WorkspaceState& s) { start_menu_row_drag(s, id, float(at.x()), float(at.y())); });
    }
    void grip_moved(QPoint global) {
        // Global points are mapped to the list because a grip's own coordinates say nothing about
        // which row lies under the pointer.
        const QPointF at = list_->mapFromGlobal(QPointF(global));
        // Points into `row_ids_`, which stays put because sync starts no rebuild during a drag;
        // null means below the last row.
        const std::string* over = row_at(int(at.y()));
        update_state([&](WorkspaceState& s) { track_menu_row_drag(s, over, float(at.x()), float(at.y())); });
    }
    void grip_released() {
        // Cleared before the update, so the sync that brings the new order may rebuild.
        dragging_ = false;
        update_state([](WorkspaceState& s) { finish_menu_row_drag(s, note_now()); });
    }

protected:
    // A right click that no child handles previews the menu as the settings stand at that moment.
    // The result of exec is ignored, so no edit to the table follows from it here.
    void contextMenuEvent(QContextMenuEvent* event) override {
        if (!workspace_) return;
        QMenu menu(this);
        menu.setObjectName("menu-preview");
        for (const MenuPreviewEntry& entry : menu_preview_entries(workspace_->state().current_settings)) {
            switch (entry.kind) {
                case MenuPreviewEntry::Kind::separator: menu.addSeparator(); break;
                case MenuPreviewEntry::Kind::entry: popup_menu_item_with_icon(menu, entry.label, entry.id); break;
                case MenuPreviewEntry::Kind::inactive:
                    menu.addAction(qs(tovimar::tr(entry.label)))->setEnabled(false);
                    break;
            }
        }
        menu.exec(event->globalPos());
    }

private:
    template <typename Change>
    void update_state(Change change) {
        if (workspace_) workspace_->update(change);
    }

    QWidget* header_row(QWidget* parent) {
        auto* header = new QWidget(parent);
        header->setObjectName("menu-table-header");
        header->setProperty("kitRole", "settings-table-head");
        header->setFixedHeight(28);
        auto* row = new QHBoxLayout(header);
        row->setContentsMargins(8, 0, 8, 0);
        row->setSpacing(0);
        // Width 0 marks the stretching column, which gets the same Ignored policy as item_cell so
        // a long title cannot widen it. An empty key leaves the cell over the grips blank.
        const auto cell = [&](std::string_view key, int width) {
            QLabel* label = settings_text(key.empty() ? QString() : trq(key), 11.5, QFont::Medium,
                                          "settings-desc", header);
            if (width > 0) label->setFixedWidth(width);
            else {
                label->setMinimumWidth(0);
                label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            }
            return label;
        };
        row->addWidget(cell({}, kGripWidth));
        row->addWidget(cell("Item", 0), 1);
        row->addWidget(cell("Category", kCategoryWidth));
        row->addWidget(cell("Shows for", kScopeWidth));
        QLabel* on = cell("On", kToolsWidth);
        on->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row->addWidget(on);
        return header;
    }

    KitButton* tool(const QString& id, const QString& text, StrokeIcon icon, bool with_icon,
                    const QString& tip, bool enabled, QWidget* parent) {
        auto* button = new KitButton(text, ButtonStyle::ghost, ButtonSize::extra_small, parent);
        button->setObjectName(id);
        if (with_icon) {
            button->set_icon(stroke_icon(icon, 12, palette_qcolor(PaletteToken::Muted), devicePixelRatioF()));
        }
        button->setToolTip(tip);
        button->setEnabled(enabled);
        return button;
    }

    // Deletes every row and builds the table again. The shown_ fields record what was built;
    // forgetting to set one would make sync rebuild each time.
    void rebuild(const std::vector<MenuItem>& items, bool locked) {
        shown_items_ = items;
        shown_locked_ = locked;
        shown_language_ = current_language_column();
        row_ids_.clear();
        // The loop below deletes the ghost too: once made, it sits in `rows_` even while hidden,
        // so the pointer must not be kept.
        ghost_ = nullptr;
        while (QLayoutItem* item = rows_->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        for (size_t i = 0; i < items.size(); ++i) rows_->addWidget(item_row(items[i], i, items.size(), locked));
        // Fills the space below the rows and is not in `row_ids_`, so a drag over it has no row as
        // target. It must stay last, because show_drag takes the last place in the layout for the
        // tail.
        auto* tail = new QWidget(list_);
        tail->setObjectName("menu-drop-tail");
        tail->setMinimumHeight(24);
        rows_->addWidget(tail, 1);
    }

    QWidget* item_row(const MenuItem& item, size_t index, size_t count, bool locked) {
        const QString id = qs(item.id);
        auto* row = new QWidget(list_);
        row->setObjectName("menu-row-" + id);
        row->setProperty("kitRole", "settings-table-row");
        row->setMinimumHeight(32);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(8, 0, 8, 0);
        line->setSpacing(0);
        auto* grip = new Grip(this, item.id, !locked, row);
        grip->setObjectName("menu-grip-" + id);
        if (locked) dim(grip, 0.35);
        line->addWidget(grip);
        line->addWidget(item_cell(item, row), 1);
        line->addWidget(fixed_text(menu_category(item), kCategoryWidth, row));
        line->addWidget(fixed_text(menu_scope_name(item), kScopeWidth, row));
        auto* tools = new QWidget(row);
        tools->setFixedWidth(kToolsWidth);
        auto* tool_row = new QHBoxLayout(tools);
        tool_row->setContentsMargins(0, 0, 0, 0);
        tool_row->setSpacing(2);
        tool_row->addStretch(1);
        // The handlers outlive the `item` reference, so they capture a copy of the id and name the
        // item by it at click time.
        const std::string item_id = item.id;
        KitButton* add = tool("menu-add-sep-" + id, {}, StrokeIcon::plus, true,
                              trq("Insert separator below"), !locked, tools);
        connect(add, &QAbstractButton::clicked, this, [this, item_id] {
            update_state([&](WorkspaceState& s) { insert_menu_separator_below(s, item_id, note_now()); });
        });
        KitButton* up = tool("menu-up-" + id, QString::fromUtf8("\u2191"), {}, false, trq("Move up"),
                             !locked && index > 0, tools);
        connect(up, &QAbstractButton::clicked, this, [this, item_id] {
            update_state([&](WorkspaceState& s) { move_menu_item(s, item_id, -1); });
        });
        // With 3 rows the last has index 2, and 2 + 1 < 3 is false, so its down button is off;
        // index 0 switches off the up button in the same way.
        KitButton* down = tool("menu-down-" + id, QString::fromUtf8("\u2193"), {}, false, trq("Move down"),
                               !locked && index + 1 < count, tools);
        connect(down, &QAbstractButton::clicked, this, [this, item_id] {
            update_state([&](WorkspaceState& s) { move_menu_item(s, item_id, +1); });
        });
        for (KitButton* arrow : {up, down}) {
            if (!arrow->isEnabled()) dim(arrow, locked ? 0.35 : 0.3);
        }
        if (locked) dim(add, 0.35);
        tool_row->addWidget(add);
        tool_row->addWidget(up);
        tool_row->addWidget(down);
        if (item.kind.tag == MenuItemKind::Tag::Separator) {
            KitButton* del = tool("menu-del-" + id, {}, StrokeIcon::trash, true, trq("Delete separator"),
                                  !locked, tools);
            connect(del, &QAbstractButton::clicked, this, [this, item_id] {
                update_state([&](WorkspaceState& s) { delete_menu_separator(s, item_id, note_now()); });
            });
            if (locked) dim(del, 0.35);
            tool_row->addWidget(del);
        } else {
            auto* on = new KitSwitch("menu-item-" + id, tools);
            on->setObjectName("menu-item-" + id);
            on->set_on(item.visible);
            on->setToolTip(trq(item.visible ? "Hide from menu" : "Show in menu"));
            on->setEnabled(!locked);
            // Connected after set_on, so setting the first state cannot reach this handler, which
            // asks for a toggle and passes no on or off value.
            connect(on, &KitSwitch::toggled, this, [this, item_id] {
                update_state([&](WorkspaceState& s) { toggle_menu_item(s, item_id); });
            });
            tool_row->addWidget(on, 0, Qt::AlignVCenter);
        }
        line->addWidget(tools);
        // Rows are added from top to bottom, the order row_at relies on.
        row_ids_.push_back({row, item.id});
        return row;
    }

    // The id of the row at `y` in the list; none below the last row (the tail).
    const std::string* row_at(int y) const {
        for (const auto& [row, id] : row_ids_) {
            // QRect::bottom() is top + height - 1, so the + 1 gives the first y below the row: a
            // row at 0 with height 32 takes y up to 31, and 32 belongs to the next. Only the lower
            // edge is tested, so a y above the list gives the first row and a y on the ghost gives
            // the row beneath it.
            if (y < row->geometry().bottom() + 1) return &id;
        }
        return nullptr;
    }

    // The ghost before the drop target (or last), and the dragged row faded, once it moved.
    void show_drag(const std::optional<MenuRowDrag>& drag) {
        for (const auto& [row, id] : row_ids_) {
            const bool faded = drag && drag->moved && id == drag->item_id;
            // The effect on the row itself serves as the record of the fade, so one is made or
            // removed only when the state flips and not on each mouse move.
            if (faded != (row->graphicsEffect() != nullptr)) {
                if (faded) dim(row, 0.45);
                else row->setGraphicsEffect(nullptr);
            }
        }
        // A press without movement gives no feedback. The ghost is hidden, not deleted, and keeps
        // its place in `rows_`.
        if (!drag || !drag->moved) {
            if (ghost_) ghost_->hide();
            return;
        }
        if (!ghost_) {
            ghost_ = new QWidget(list_);
            ghost_->setProperty("kitRole", "settings-menu-ghost");
            ghost_->setFixedHeight(32);
            auto* line = new QHBoxLayout(ghost_);
            line->setContentsMargins(8, 0, 8, 0);
            line->setSpacing(8);
            line->addWidget(icon_label(StrokeIcon::grip, 14, PaletteToken::Muted, ghost_));
            if (drag->separator) line->addWidget(separator_line(ghost_));
            else {
                line->addWidget(menu_icon_label(drag->icon_key, PaletteToken::Muted, ghost_));
                line->addWidget(settings_text(qs(drag->label), 12.5, QFont::Normal, "settings-desc", ghost_));
            }
            line->addStretch(1);
        }
        const bool at_end = !drag->drop_target || *drag->drop_target == drag->item_id;
        ghost_->setObjectName(qs("menu-drop-ghost-" + (at_end ? std::string("end") : *drag->drop_target)));
        int index = rows_->count() - 1;  // before the tail
        if (!at_end) {
            for (int i = 0; i < rows_->count(); ++i) {
                // Rows are found by the object name item_row gave them, so the prefix must be the
                // same in both places.
                if (rows_->itemAt(i)->widget() &&
                    rows_->itemAt(i)->widget()->objectName() == qs("menu-row-" + *drag->drop_target)) {
                    index = i;
                    break;
                }
            }
        }
        rows_->removeWidget(ghost_);
        // `index` was counted with the ghost still in the layout. For the end, 3 rows, ghost and
        // tail give 4; with the ghost out the count is 4, and the clamp to 3 puts it above the
        // tail again. On the first showing the ghost is not in the layout yet, and index 3 stands.
        if (index > rows_->count() - 1) index = rows_->count() - 1;
        rows_->insertWidget(index, ghost_);
        ghost_->show();
    }

    QPointer<StoryWorkspace> workspace_;
    KitSwitch* system_ = nullptr;
    QWidget* inner_ = nullptr;
    QWidget* list_ = nullptr;
    QVBoxLayout* rows_ = nullptr;
    QWidget* ghost_ = nullptr;
    std::vector<std::pair<QWidget*, std::string>> row_ids_;
    // What the rows were last built from; sync rebuilds when the items, the lock or the language
    // no longer match.
    std::vector<MenuItem> shown_items_;
    bool shown_locked_ = false;
    // Starts at -1, which equals no language column, so the first sync builds the rows whatever
    // the settings hold.
    int shown_language_ = -1;
    bool dragging_ = false;
};

Grip::Grip(MenusPage* page, std::string id, bool enabled, QWidget* parent)
    : QWidget(parent), page_(page), id_(std::move(id)) {
    setFixedSize(kGripWidth, 28);
    // A disabled widget gets no mouse events, so a locked row cannot start a drag.
    setEnabled(enabled);
    setCursor(Qt::OpenHandCursor);
}

void Grip::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) page_->grip_pressed(id_, event->globalPosition().toPoint());
}

void Grip::mouseMoveEvent(QMouseEvent* event) {
    // A move event names no single button, so the held ones are read from buttons().
    if (event->buttons() & Qt::LeftButton) page_->grip_moved(event->globalPosition().toPoint());
}

// Qt sends the release to the widget that took the press, even when the pointer is over another
// row by then.
void Grip::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) page_->grip_released();
}

}  // namespace

SettingsPage* build_menus_page(StoryWorkspace& workspace, QWidget* parent) {
    return new MenusPage(workspace, parent);
}

}  // namespace tovimar
