/*
 * Shows one pane as a stack of path bar, search, filter and find bars, notice, column header and
 * file list, and turns mouse input into changes of the pane. Changes mostly go through act, which
 * applies them and leads to sync, and sync recomputes the pane's rows before passing the state to
 * the child widgets. An event filter on the whole widget tree follows drags and column resizes
 * wherever the pointer is. make_pane_view adds the background runners to a new view, and
 * install_pane_views makes the workspace create its panes that way.
 */
#include "pane/ui/pane_view.h"

#include <QApplication>
#include <QChildEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>
#include <cmath>

#include "data/app_log.h"
#include "data/font_families.h"
#include "data/translation.h"
#include "kit/kit_colors.h"
#include "kit/kit_theme.h"
#include "kit/qt_text.h"
#include "kit/stroke_icon.h"
#include "kit/style_presets.h"
#include "pane/column_header.h"
#include "pane/folder_size.h"
#include "pane/command_targets.h"
#include "pane/inline_rename.h"
#include "pane/list_state.h"
#include "pane/pane_breadcrumbs.h"
#include "pane/pane_drop.h"
#include "pane/pane_find.h"
#include "pane/pane_metrics.h"
#include "pane/pane_navigation.h"
#include "pane/pane_rows.h"
#include "pane/pane_select_ops.h"
#include "pane/pane_typing_modes.h"
#include "pane/row_interaction.h"
#include "pane/row_states.h"
#include "pane/ui/column_header_view.h"
#include "pane/ui/drop_keys.h"
#include "pane/ui/list_state_view.h"
#include "pane/ui/archive_listing_runner.h"
#include "pane/ui/local_listing_runner.h"
#include "pane/ui/pane_search_runner.h"
#include "pane/ui/rows_shaping_runner.h"
#include "pane/ui/remote_listing_runner.h"
#include "pane/ui/remote_op_runner.h"
#include "pane/ui/pane_bars.h"
#include "pane/ui/pane_context_menu.h"
#include "pane/file_tree.h"
#include "pane/path_edit.h"
#include "pane/ui/pane_path_bar.h"
#include "pane/ui/path_completion_list.h"
#include "pane/ui/pane_runners.h"
#include "pane/ui/rename_input.h"
#include "workspace/ui/center_split_view.h"
#include "workspace/run_as_admin.h"
#include "workspace/ui/story_workspace.h"

namespace tovimar {
namespace {

// Stands for the parent folder in the cursor and the selection. sync looks for this same value to
// decide whether the up row is painted as selected.
const PaneItemRef kUpItem{"..", true};

// Holds the list and lays the state overlay over it.
class ListWrap : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // There is no layout here on purpose: a layout would place the children side by side, while
    // the list and the state overlay must cover the same area.
    void resizeEvent(QResizeEvent*) override {
        for (QObject* child : children()) {
            if (auto* widget = qobject_cast<QWidget*>(child)) widget->setGeometry(rect());
        }
    }
};

// An object counts as inside itself, and a null object is inside nothing.
bool is_inside(const QObject* object, const QObject* ancestor) {
    for (; object; object = object->parent()) {
        if (object == ancestor) return true;
    }
    return false;
}

// Climbs from the widget under the pointer to the pane view around it. The result is null when the
// pointer is over no pane, for example outside the application's windows.
PaneView* pane_view_at(QPointF global_pos) {
    for (QWidget* widget = QApplication::widgetAt(global_pos.toPoint()); widget;
         widget = widget->parentWidget()) {
        if (auto* view = qobject_cast<PaneView*>(widget)) return view;
    }
    return nullptr;
}

}  // namespace

// The ".." row above the list: selects the parent item on a press, goes up on a
// double click.
class UpRow : public QWidget {
public:
    UpRow(const QString& id, QWidget* parent) : QWidget(parent) {
        setObjectName("up-row-" + id);
        // Makes Qt repaint the row when the pointer enters or leaves, which the hover fill depends
        // on.
        setAttribute(Qt::WA_Hover);
    }
    std::function<void()> on_press;
    std::function<void()> on_double_click;
    void show_state(bool disabled, bool selected, bool active, int height, float name_min,
                    const QFont& list_font, float rem) {
        disabled_ = disabled;
        selected_ = selected;
        active_ = active;
        name_min_ = name_min;
        QFont font = list_font;
        // With a rem of 16 this gives 14 px. The lower bound of 1 is there because QFont accepts
        // only pixel sizes above zero.
        font.setPixelSize(std::max(1, int(std::lround(0.875 * rem))));
        // An equal font keeps the one already painted with, and with it Qt's cached engine.
        if (font != font_) font_ = font;
        setFixedHeight(height);
        update();
    }
    bool disabled() const { return disabled_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // A selected row in an inactive pane gets no fill at all, not even the hover one.
        if (selected_ && active_) {
            painter.fillRect(rect(), palette_qcolor(PaletteToken::Sel));
        } else if (!selected_ && !disabled_ && underMouse()) {
            painter.fillRect(rect(), palette_qcolor(PaletteToken::Hover));
        }
        const QColor color = palette_qcolor(disabled_ ? PaletteToken::Muted : PaletteToken::Text);
        painter.drawPixmap(4, (height() - 16) / 2,
                           stroke_icon(StrokeIcon::arrow_up, 16, color, devicePixelRatioF()));
        painter.setFont(font_);
        painter.setPen(color);
        // The text starts at 24, after the icon, and leaves 4 px on the right. A row 300 px wide
        // gives it 272 px; one 90 px wide would give 62, so a name_min_ of 80 takes over and the
        // text may run past the edge.
        painter.drawText(QRect(24, 0, std::max(width() - 28, int(name_min_)), height()),
                         Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("..."));
    }
    // Presses that are not handled are ignored so that they travel up to PaneView, where a left
    // press still makes the pane active.
    void mousePressEvent(QMouseEvent* event) override {
        if (disabled_ || event->button() != Qt::LeftButton) {
            event->ignore();
            return;
        }
        event->accept();
        if (on_press) on_press();
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        if (disabled_ || event->button() != Qt::LeftButton) {
            event->ignore();
            return;
        }
        event->accept();
        if (on_double_click) on_double_click();
    }

private:
    bool disabled_ = false;
    bool selected_ = false;
    bool active_ = false;
    float name_min_ = 80;
    QFont font_;
};

// Creates the children from top to bottom, connects their signals to changes of the pane, and
// finishes with a first sync. The runners are not attached yet at that point; make_pane_view adds
// them afterwards.
PaneView::PaneView(std::shared_ptr<MidColumnPanel> pane, std::shared_ptr<PaneSelection> model,
                   QWidget* parent)
    : QWidget(parent), pane_(std::move(pane)), model_(std::move(model)) {
    const QString id = qs(pane_->id);
    setObjectName("pane-root-" + id);
    // Lets the surrounding split shrink the pane below the size its children would ask for.
    setMinimumSize(0, 0);
    setAcceptDrops(true);
    // Keys reach the workspace's key handling from its root, which takes the focus on a press.
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_StyledBackground);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    path_bar_ = new PanePathBar(
        pane_, [this](std::function<void(MidColumnPanel&)> change) { act(change); }, this);
    search_bar_ = new SearchBar(
        pane_, [this](std::function<void(MidColumnPanel&)> change) { act(change); }, this);
    filter_bar_ = new FilterBar(pane_, this);
    find_bar_ = new FindBar(pane_, this);
    path_bar_->on_folder_menu = [this](const std::string& folder, QPoint global) {
        popup_folder_menu(menu_host(), folder, global);
    };
    files_ = new QWidget(this);
    files_->setObjectName("files-" + id);
    root->addWidget(path_bar_);
    root->addWidget(search_bar_);
    root->addWidget(filter_bar_);
    root->addWidget(find_bar_);
    root->addWidget(files_, 1);

    auto* files = new QVBoxLayout(files_);
    files->setContentsMargins(0, 0, 0, 0);
    files->setSpacing(0);
    notice_ = new QLabel(files_);
    notice_->setObjectName("notice-" + id);
    notice_->setContentsMargins(12, 8, 12, 8);
    notice_->setWordWrap(true);
    header_ = new ColumnHeaderView(pane_, files_);
    scroll_area_ = new QWidget(files_);
    scroll_area_->setObjectName("files-scroll-" + id);
    files->addWidget(notice_);
    files->addWidget(header_);
    files->addWidget(scroll_area_, 1);

    auto* scroll = new QVBoxLayout(scroll_area_);
    scroll->setContentsMargins(0, 0, 0, 0);
    scroll->setSpacing(0);
    up_row_ = new UpRow(id, scroll_area_);
    wrap_ = new ListWrap(scroll_area_);
    wrap_->setObjectName("files-list-wrap-" + id);
    scroll->addWidget(up_row_);
    scroll->addWidget(wrap_, 1);
    // The list and the state view share wrap_, and the state view is created later, which puts it
    // on top. The rename input is a child of the list, so it lies over the rows.
    list_ = new PaneListView(pane_, wrap_);
    rename_input_ = new RenameInput(pane_, list_);
    state_ = new ListStateView(pane_, wrap_);

    completions_ = new PathCompletionList(
        pane_,
        [this](const std::string& path) {
            act([path](MidColumnPanel& pane) { open_path_completion(pane, path); });
        },
        this);

    // ---- what the user does ----
    const auto toggle_flag = [this](bool PaneSelectionState::*flag) {
        act([flag](MidColumnPanel& pane) {
            pane.select.*flag = !(pane.select.*flag);
            pane.listing.rows_key.clear();  // the rows are filtered again
            announce_active_pane(pane);
            pane.changed();
        });
    };
    connect(filter_bar_, &FilterBar::smart_case_pressed, this,
            [toggle_flag] { toggle_flag(&PaneSelectionState::smart_case); });
    connect(filter_bar_, &FilterBar::regex_pressed, this,
            [toggle_flag] { toggle_flag(&PaneSelectionState::regex); });
    connect(filter_bar_, &FilterBar::close_pressed, this, [this] { act(clear_pane_filter); });
    connect(find_bar_, &FindBar::previous_pressed, this, [this] {
        act([](MidColumnPanel& pane) { find_next_match(pane, FindDirection::previous); });
    });
    connect(find_bar_, &FindBar::next_pressed, this, [this] {
        act([](MidColumnPanel& pane) { find_next_match(pane, FindDirection::next); });
    });
    connect(find_bar_, &FindBar::close_pressed, this, [this] {
        act([](MidColumnPanel& pane) {
            pane.select.find_text.clear();
            pane.select.find_mode = false;
            pane.changed();
        });
    });
    connect(header_, &ColumnHeaderView::title_clicked, this, [this](size_t column) {
        act([column](MidColumnPanel& pane) {
            sort_by_header_click(pane.view, column);
            pane.changed();
        });
    });
    connect(header_, &ColumnHeaderView::separator_pressed, this, [this](size_t column, float x) {
        act([column, x](MidColumnPanel& pane) {
            begin_column_resize(pane.view, column, x);
            pane.changed();
        });
    });
    connect(header_, &ColumnHeaderView::separator_double_clicked, this, [this](size_t column) {
        act([column](MidColumnPanel& pane) {
            reset_column_width(pane.view, column);
            pane.changed();
        });
    });
    connect(header_, &ColumnHeaderView::view_mode_clicked, this, [this] {
        act([](MidColumnPanel& pane) {
            const ViewModeButton button = view_mode_button(pane);
            if (button.enabled) set_pane_view_mode(pane, button.next);
        });
    });
    up_row_->on_press = [this] {
        act([](MidColumnPanel& pane) {
            pane.select.cursor = kUpItem;
            pane.select.selection = {kUpItem};
            // With the anchor cleared, a range chosen later does not start from a row selected
            // before this press.
            pane.select.range_anchor.reset();
            announce_active_pane(pane);
            pane.changed();
        });
    };
    up_row_->on_double_click = [this] {
        act([](MidColumnPanel& pane) {
            // The pane is announced as active before it moves to the parent folder, so the
            // navigation happens in the active pane.
            announce_active_pane(pane);
            go_to_parent(pane);
        });
    };
    connect(state_, &ListStateView::retry_pressed, this, [this] { act(refresh_pane); });
    connect(state_, &ListStateView::clear_filter_pressed, this, [this] { act(clear_pane_filter); });
    connect(state_, &ListStateView::new_folder_pressed, this, [this] {
        act([](MidColumnPanel& pane) {
            announce_active_pane(pane);
            if (pane.pane_selection) pane.pane_selection->mark_pane_clicked();
        });
    });
    connect(state_, &ListStateView::admin_pressed, this, [this] {
        act(announce_active_pane);
        // The question belongs to the workspace state, so without a controller the press does no
        // more than activate the pane.
        if (controller_) {
            controller_->update([](WorkspaceState& state) { ask_run_as_admin(state, note_now()); });
        }
    });
    connect(rename_input_, &RenameInput::edited, this, [this](const std::string& text) {
        act([text](MidColumnPanel& pane) {
            pane.rename.text = text;
            // Once the user has edited the name, further typing must add to it and no longer
            // replace it.
            pane.rename.replace_on_type = false;
        });
    });
    connect(rename_input_, &RenameInput::submitted, this, [this] { act(commit_inline_rename); });
    connect(rename_input_, &RenameInput::focus_lost, this, [this] { act(commit_inline_rename); });
    // Scrolling moves the row away from under the input, so the input is placed again on each
    // scroll step.
    connect(list_->scroll_bar(), &QScrollBar::valueChanged, rename_input_, &RenameInput::sync);
    connect(list_, &PaneListView::item_pressed, this, &PaneView::on_item_pressed);
    connect(list_, &PaneListView::item_double_clicked, this, &PaneView::on_item_double_clicked);
    connect(list_, &PaneListView::item_released, this, &PaneView::on_item_released);
    connect(list_, &PaneListView::background_event, this, &PaneView::on_background);

    // Runs after the children exist, so one walk covers them all. The sync below comes last
    // because it touches nearly every one of them.
    watch_tree(this);
    sync();
}

PaneView::~PaneView() = default;

// Replaces the controller, which may be null. The old one is disconnected first; otherwise its
// refreshes would go on calling sync here.
void PaneView::set_controller(StoryWorkspace* controller) {
    if (controller_) disconnect(controller_, nullptr, this, nullptr);
    controller_ = controller;
    if (controller_) connect(controller_, &StoryWorkspace::refreshed, this, &PaneView::sync);
    sync();
}

// The way a change reaches the pane. With a controller, the change runs inside its update, and the
// view follows through the refreshed signal; without one, the change and the sync happen right
// here. Callers capture copies of paths and items, not references to rows, because a change may
// rebuild the rows it was called from.
void PaneView::act(const std::function<void(MidColumnPanel&)>& change) {
    if (controller_) {
        controller_->update([pane = pane_, change](WorkspaceState&) { change(*pane); });
        return;
    }
    change(*pane_);
    sync();
}

// Without a selection model no pane counts as active.
bool PaneView::is_active() const { return model_ && model_->is_active_pane(pane_->id); }

// Brings all child widgets in line with the pane and the settings. The order matters: metrics and
// rows are worked out first, the bars and the header follow, and the list comes before the
// requests and widgets that depend on its rows.
void PaneView::sync() {
    // Showing or hiding a child can resize widgets and lead back here through resizeEvent; the
    // nested call is dropped because the outer one is still at work.
    if (syncing_) return;
    syncing_ = true;
    std::string density = "default";
    // The kit's interface family, weight 400 and upright, until the settings name a list font.
    QFont list_font = div_set_font(QFont(), {kit_theme().font_family, 400, {}});
    float rem = 16.0f;
    bool settings_open = pane_->app.settings_window_open;
    if (controller_) {
        const AppSettings& settings = controller_->state().current_settings;
        density = settings.list_density;
        const FileListFont font = file_list_font(settings);
        if (!font.family.empty()) list_font = div_set_font(QFont(), font);
        rem = ui_text_size(settings);
        settings_open = settings_open || controller_->state().settings_open;
        const std::optional<ClipboardStaging>& staged = controller_->state().paste.clipboard;
        // Rebuilt on each sync. Copied files also sit in the clipboard state, but only a cut marks
        // its paths, and the list gets a pointer to this set through the context.
        cut_paths_.clear();
        if (staged && staged->cut) cut_paths_.insert(staged->paths.begin(), staged->paths.end());
    }
    MidColumnPanel& pane = *pane_;
    apply_pane_metrics(pane, density);
    start_folder_size_for_location(pane);
    rebuild_pane_rows(pane);
    const bool active = is_active();

    path_bar_->sync(active, float(window()->width()));
    search_bar_->sync();
    filter_bar_->sync();
    find_bar_->sync();
    const std::optional<std::string> notice = pane_notice_line(pane);
    notice_->setVisible(notice.has_value());
    if (notice) {
        notice_->setText(qs(*notice));
        QFont font = notice_->font();
        font.setPixelSize(std::max(1, int(std::lround(0.875 * rem))));
        notice_->setFont(font);
    }
    header_->sync(list_font, rem);
    const bool grid = pane.view.view_mode == PaneViewMode::grid;
    up_row_->setVisible(!grid);
    const auto& cursor = pane.select.cursor;
    // Either sign is enough: the cursor standing on ".." or the up item being part of the
    // selection.
    const bool up_selected = (cursor && cursor->path == "..") ||
                             std::find(pane.select.selection.begin(), pane.select.selection.end(),
                                       kUpItem) != pane.select.selection.end();
    up_row_->show_state(up_row_disabled(pane), up_selected, active, int(pane.view.row_height),
                        name_column_min_width(pane.view), list_font, rem);

    ListPaintContext context;
    context.active = active;
    context.settings_open = settings_open;
    context.cut_paths = &cut_paths_;
    context.list_font = list_font;
    context.rem = rem;
    // A drop coming from outside takes precedence over the folder that the panes' own drag points
    // at.
    if (!outside_drop_folder_.empty()) {
        context.drop_folder = outside_drop_folder_;
    } else if (model_) {
        context.drop_folder = drop_target_folder(*model_, pane.id);
    }
    list_->sync(context);
    // Both scroll requests are used up here, so a later sync does not pull the user back. They
    // follow the list's sync, which gives it the new rows, and a request for one item comes
    // second, so it decides the final position when both are set.
    if (std::exchange(pane.listing.scroll_to_top, false)) list_->scroll_to_top();
    if (const auto request = std::exchange(pane.listing.scroll_request, std::nullopt)) {
        list_->scroll_to_item(request->index, request->margin, request->grid_line);
    }
    rename_input_->sync();
    state_->sync();
    // QRect's bottom is the last row inside the rectangle, so 1 is added: a 36 px path bar at the
    // top ends at 35, and the completions start at 36.
    completions_->sync(path_bar_->geometry().bottom() + 1);
    syncing_ = false;
}

// Translates the list's answer into this view's coordinates. An unknown id gives a null rectangle,
// which is passed on as it is; mapping it would make it look like a real position.
QRect PaneView::rect_of(const QString& id) const {
    const QRect local = list_->rect_of(id);
    if (local.isNull()) return {};
    return QRect(list_->mapTo(this, local.topLeft()), local.size());
}

QString PaneView::id_at(QPoint point) const { return list_->id_at(list_->mapFrom(this, point)); }

void PaneView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A sync follows only if store_pane_width returns true, which spares a full refresh on resizes
    // that don't affect the pane.
    if (store_pane_width(pane_->width, float(width()))) sync();
}

// Catches presses that no child has handled. They are accepted for every button, so nothing above
// the pane sees them, but only the left one ends a path edit and activates the pane.
void PaneView::mousePressEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() != Qt::LeftButton) return;
    act([](MidColumnPanel& pane) {
        if (pane.input.path_edit) cancel_path_edit(pane);
        announce_active_pane(pane);
    });
}

// Handles widgets added directly to this view; those added deeper down are noticed by eventFilter
// through their parent.
void PaneView::childEvent(QChildEvent* event) {
    QWidget::childEvent(event);
    if (event->added()) watch_tree(event->child());
}

// Installs the filter on an object and everything below it. Visiting an object twice does no harm,
// since Qt keeps one installation of the same filter and just moves it to the front.
void PaneView::watch_tree(QObject* object) {
    object->installEventFilter(this);
    for (QObject* child : object->children()) watch_tree(child);
}

// Sees the events of the whole tree before their receivers do. It passes the base result back
// without stopping anything, so the children still get their moves and releases.
bool PaneView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ChildAdded) {
        watch_tree(static_cast<QChildEvent*>(event)->child());
    } else if (event->type() == QEvent::MouseMove) {
        on_pointer_move(static_cast<QMouseEvent*>(event));
    } else if (event->type() == QEvent::MouseButtonRelease &&
               static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        on_pointer_release(watched, static_cast<QMouseEvent*>(event));
    }
    return QWidget::eventFilter(watched, event);
}

// Qt keeps sending moves to the widget that took the press, even when the pointer is over another
// pane. So the pane under the pointer is looked up each time and told about the hover itself.
void PaneView::on_pointer_move(QMouseEvent* event) {
    // Scene positions are relative to the window, so moves reported by different children can be
    // compared with each other.
    const QPointF scene = event->scenePosition();
    if (model_ && model_->drag_source_pane) {
        model_->drag_pointer_move(float(scene.x()), float(scene.y()), drop_keys_of(event->modifiers()));
        if (PaneView* over = pane_view_at(event->globalPosition())) {
            over->drag_hovered_at(scene, event->globalPosition());
        } else {
            model_->drag_hover_nowhere();
        }
    }
    // The width is changed directly, and act is called for the redraw only when the update reports
    // a change.
    if (pane_->view.column_resize && update_column_resize(pane_->view, float(scene.x()))) {
        act([](MidColumnPanel& pane) { pane.changed(); });
    }
}

// Ends whatever the press began, in a fixed order: column resize, inline rename, drag. The drop
// goes to the pane under the pointer, or to this one if there is none.
void PaneView::on_pointer_release(QObject* watched, QMouseEvent* event) {
    // A release ignored by a widget travels on to its parents: act on its first stop only.
    if (std::exchange(last_release_, event->timestamp()) == event->timestamp()) return;
    if (end_column_resize(pane_->view)) act([](MidColumnPanel& pane) { pane.changed(); });
    // A release inside the rename field is part of editing the name and must not commit it.
    if (!is_inside(watched, rename_input_)) {
        act([](MidColumnPanel& pane) {
            if (pane.rename.target) commit_inline_rename(pane);
            announce_active_pane(pane);
        });
    }
    const DropKeys keys = drop_keys_of(event->modifiers());
    PaneView* over = pane_view_at(event->globalPosition());
    (over ? over : this)->drag_released(keys);
}

void PaneView::drag_released(DropKeys keys) {
    act([keys](MidColumnPanel& pane) { finish_pane_drag(pane, keys); });
}

// Called on the pane under the pointer, which may differ from the one where the drag began. The
// ".." row and the space without rows count as the pane itself, so the drop target there is its
// current folder and not an item.
void PaneView::drag_hovered_at(QPointF scene_pos, QPointF global_pos) {
    if (!model_) return;
    const PaneEntry* row = entry_at(mapFromGlobal(global_pos.toPoint()));
    if (row && row->name != "..") {
        model_->drag_hover_row(float(scene_pos.x()), float(scene_pos.y()), {row->path(), row->is_dir},
                               pane_->id);
    } else {
        model_->drag_hover_pane(pane_->id);
    }
}

// Handles a press on a row, first the right button, then the tree view, then the middle and left
// buttons in the list. What to select is decided from the state before the press; the item is
// copied because the change may replace the rows that entry refers to.
void PaneView::on_item_pressed(ListHit hit, QMouseEvent* event) {
    MidColumnPanel& pane = *pane_;
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const QPointF scene = event->scenePosition();
    const bool tree = pane.view.view_mode == PaneViewMode::file_tree;
    // The hit's index counts rows of the tree in tree mode and rows of the listing otherwise, so
    // it must be used with the matching list.
    const PaneEntry& entry = tree ? pane.tree.rows[hit.index].entry : pane.listing.rows[hit.index];
    const PaneItemRef item{entry.path(), entry.is_dir};
    const bool in_selection = std::find(pane.select.selection.begin(), pane.select.selection.end(),
                                        item) != pane.select.selection.end();
    if (event->button() == Qt::RightButton) {
        pane.select.background_click = false;
        const RowPress press = decide_row_right_press(pane.view.mouse_click, ctrl, in_selection);
        act([press, item](MidColumnPanel& pane) {
            if (press.select == RowSelect::toggle) {
                pane.select.range_anchor = item;
                toggle_entry_selection(pane, item);
            } else if (press.select == RowSelect::select_single) {
                pane.select.range_anchor = item;
                select_single_entry(pane, item);
            }
            announce_active_pane(pane);
        });
        // Opened after the selection has been updated, because the menu acts on the selected
        // items.
        open_row_menu(item.path, item.is_dir, event->globalPosition().toPoint());
        return;
    }
    if (tree) {
        if (!pane.view.mouse_click || event->button() != Qt::LeftButton) return;
        // In the tree a press only remembers the row; on_item_released selects it if the button
        // comes up on the same one. A press on the disclosure arrow expands the folder and leaves
        // nothing to select.
        tree_press_ = hit.disclosure ? std::nullopt : std::optional<size_t>(hit.index);
        const std::string folder = pane.tree.rows[hit.index].entry.path();
        act([disclosure = hit.disclosure, folder](MidColumnPanel& pane) {
            announce_active_pane(pane);
            if (disclosure) expand_tree_node(pane, folder);
        });
        return;
    }
    // Read before act, since the change below makes this pane the active one and the decision
    // needs to know whether it was active already.
    const bool was_active = is_active();
    if (event->button() == Qt::MiddleButton) {
        if (entry.is_dir && model_ && pane.view.mouse_click) {
            model_->request_open_folder(entry.path(), pane.app.middle_click_other_pane);
        }
        return;
    }
    if (event->button() != Qt::LeftButton) return;
    const RowPress press = decide_row_press({pane.view.mouse_click, was_active, shift, ctrl,
                                             in_selection, pane.app.single_click_opens});
    act([this, press, item, scene](MidColumnPanel& pane) {
        // Pressing another row commits a rename in progress, while pressing the row being renamed
        // leaves it open.
        if (pane.rename.target && *pane.rename.target != item.path) commit_inline_rename(pane);
        // Such a press does nothing but activate the pane: no selection, no opening and no drag.
        if (press.activate_only) {
            announce_active_pane(pane);
            return;
        }
        if (model_) model_->mark_row_pressed();
        if (press.select != RowSelect::keep_pressed) pane.select.pressed_item.reset();
        switch (press.select) {
            case RowSelect::range_to:
                select_range_to(pane, item);
                break;
            case RowSelect::toggle:
                pane.select.range_anchor = item;
                toggle_entry_selection(pane, item);
                break;
            // Leaves the selection untouched and just notes the row, so that a drag started on one
            // of several selected rows can take them all along.
            case RowSelect::keep_pressed:
                pane.select.pressed_item = item;
                break;
            case RowSelect::select_single:
                pane.select.range_anchor = item;
                select_single_entry(pane, item);
                break;
            case RowSelect::none:
                break;
        }
        if (press.open) open_pane_entry(pane, item.path, item.is_dir);
        announce_active_pane(pane);
        if (model_) {
            // Collected after the selection has changed, so a newly pressed row is included. If
            // nothing is reported as selected, the pressed row is dragged alone.
            std::vector<PaneItemRef> items = command_targets(pane).selected;
            if (items.empty()) items.push_back(item);
            model_->begin_drag_press(std::move(items), pane.id,
                                     {float(scene.x()), float(scene.y())});
        }
    });
}

void PaneView::on_item_double_clicked(ListHit hit, QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    MidColumnPanel& pane = *pane_;
    if (pane.view.view_mode == PaneViewMode::file_tree) {
        if (!pane.view.mouse_click || hit.disclosure) return;
        // A copy, because expanding a node changes the tree rows that a reference would point
        // into.
        const PaneEntry entry = pane.tree.rows[hit.index].entry;
        act([entry](MidColumnPanel& pane) {
            if (entry.is_dir) {
                expand_tree_node(pane, entry.path());
            } else {
                open_pane_entry(pane, entry.path(), entry.is_dir);
            }
        });
        return;
    }
    const PaneEntry& entry = pane.listing.rows[hit.index];
    const PaneItemRef item{entry.path(), entry.is_dir};
    const RowDoubleClick decision =
        decide_row_double_click(item.path, entry.is_dir, pane.view.mouse_click);
    act([decision, item](MidColumnPanel& pane) {
        announce_active_pane(pane);
        log_line("dbl", decision.log_text);
        if (decision.open) open_pane_entry(pane, item.path, item.is_dir);
    });
}

void PaneView::on_item_released(ListHit hit, QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    // Cleared on every left release, whatever the view mode, so an old press cannot match a later
    // release. Pressed on 4 and released on 4 selects the row; released on 5 does nothing, and
    // neither does an empty value left by a disclosure press.
    const auto pressed = std::exchange(tree_press_, std::nullopt);
    if (pane_->view.view_mode != PaneViewMode::file_tree || pressed != hit.index) return;
    const PaneEntry& entry = pane_->tree.rows[hit.index].entry;
    const PaneItemRef item{entry.path(), entry.is_dir};
    act([item](MidColumnPanel& pane) { select_single_entry(pane, item); });
}

void PaneView::on_background(QMouseEvent* event) {
    // The list reports other mouse events on its background as well; those are left unaccepted.
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick) {
        return;
    }
    event->accept();
    if (event->button() == Qt::LeftButton) {
        act([this](MidColumnPanel& pane) {
            if (model_) model_->mark_row_pressed();
            if (pane.input.path_edit) cancel_path_edit(pane);
            announce_active_pane(pane);
        });
    } else if (event->button() == Qt::RightButton) {
        act([](MidColumnPanel& pane) {
            // Marks the menu as one for the folder and not for a selected row. The flag stays set
            // for the system menu, while the pane's own menu clears it before opening.
            pane.select.background_click = true;
            announce_active_pane(pane);
        });
        const QPoint global = event->globalPosition().toPoint();
        if (pane_->app.use_system_menu) {
            show_shell_background_menu(menu_host(), pane_->location.current_location, global);
            return;
        }
        pane_->select.background_click = false;
        popup_background_menu(menu_host(), global);
    }
}

PaneMenuHost PaneView::menu_host() { return {pane_, controller_, this}; }

// The system menu receives all the selected paths, or just the given path when nothing is
// selected.
void PaneView::open_row_menu(const std::string& path, bool is_dir, QPoint global) {
    if (!pane_->app.use_system_menu) return popup_row_menu(menu_host(), path, is_dir, global);
    std::vector<std::string> paths;
    for (const PaneItemRef& item : command_targets(*pane_).selected) paths.push_back(item.path);
    if (paths.empty()) paths.push_back(path);
    show_shell_context_menu(menu_host(), paths, global);
}

// Builds the view first because it is the owner of each runner, which ties their work to its
// lifetime. The constructor's sync may already have asked for a folder size or a search, so those
// two runners start the waiting work when they are attached.
QWidget* make_pane_view(const std::shared_ptr<MidColumnPanel>& pane,
                        std::shared_ptr<PaneSelection> model, QWidget* parent) {
    auto* view = new PaneView(pane, std::move(model), parent);
    attach_local_listing_runner(pane, view);
    attach_rows_shaping_runner(pane, view);
    attach_remote_listing_runner(pane, view);
    attach_remote_op_runner(pane, view);
    attach_folder_size_runner(pane, view);
    attach_icon_refresh_poll(pane, view);
    attach_archive_listing_runner(pane, view);
    attach_pane_search_runner(pane, view);
    attach_path_completion_runner(pane, view);
    return view;
}

void install_pane_views(StoryWorkspace& workspace) {
    // The factory is stored and called later, so it keeps a guarded pointer that turns null if the
    // workspace is gone. The view then gets no selection model and no controller, and both are
    // allowed to be null.
    QPointer<StoryWorkspace> controller(&workspace);
    workspace.center_view()->set_leaf_factory([controller](const PanePtr& pane, QWidget* parent) {
        QWidget* view =
            make_pane_view(pane, controller ? controller->state().pane_selection : nullptr, parent);
        // The cast holds because make_pane_view returns a PaneView on its single path.
        static_cast<PaneView*>(view)->set_controller(controller);
        return view;
    });
}

}  // namespace tovimar
