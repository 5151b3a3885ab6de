#pragma once
// The view of one pane, "pane-root-{id}": path bar, the search, filter and find
// bars, the notice line, the column header, the up row and the virtual file
// list with its state overlay. It renders the pane's state on `sync` and
// forwards what the user does to the pane's operations, through the workspace
// controller when it has one.

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "pane/mid_column_panel.h"
#include "pane/ui/pane_context_menu.h"
#include "pane/ui/pane_list_view.h"

class QLabel;

namespace tovimar {

class ColumnHeaderView;
class FilterBar;
class FindBar;
class ListStateView;
class PanePathBar;
class PathCompletionList;
class RenameInput;
class SearchBar;
class StoryWorkspace;
class UpRow;

class PaneView : public QWidget {
    Q_OBJECT

public:
    PaneView(std::shared_ptr<MidColumnPanel> pane, std::shared_ptr<PaneSelection> model,
             QWidget* parent);
    ~PaneView() override;

    // Settings come from the controller's state, and each of its refreshes syncs
    // the view.
    void set_controller(StoryWorkspace* controller);

    // Renders the pane's state.
    void sync();

    const std::shared_ptr<MidColumnPanel>& pane() const { return pane_; }
    PaneListView* list() const { return list_; }
    RenameInput* rename_input() const { return rename_input_; }

    // Where an item id ("{id}-row-{i}", "tree-row-…", "tree-disc-…",
    // "{id}-tile-{i}") is drawn, in this view's coordinates; empty when the list
    // does not show it.
    QRect rect_of(const QString& id) const;
    // The item id at a point of this view; "" for none.
    QString id_at(QPoint point) const;

    // The pointer of a drag of items moved over this pane or was released here.
    void drag_hovered_at(QPointF scene_pos, QPointF global_pos);
    void drag_released(DropKeys keys);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void childEvent(QChildEvent* event) override;
    // Local files another program drags here (pane_view_drops.cpp).
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void act(const std::function<void(MidColumnPanel&)>& change);
    void watch_tree(QObject* object);
    void on_item_pressed(ListHit hit, QMouseEvent* event);
    void on_item_double_clicked(ListHit hit, QMouseEvent* event);
    void on_item_released(ListHit hit, QMouseEvent* event);
    void on_background(QMouseEvent* event);
    PaneMenuHost menu_host();
    // The row menu, or the system menu of the selection while the system menu is chosen.
    void open_row_menu(const std::string& path, bool is_dir, QPoint global);
    void on_pointer_move(QMouseEvent* event);
    void on_pointer_release(QObject* watched, QMouseEvent* event);
    bool is_active() const;
    // The row under a point of this view, in the view mode shown; none over no row.
    const PaneEntry* entry_at(QPoint point) const;
    // The folder row under a point of this view; "" for none (the ".." row is none).
    std::string folder_row_at(QPoint point) const;
    // Marks the folder row another program's drag is over ("" for none).
    void show_outside_drop_folder(std::string folder);

    std::shared_ptr<MidColumnPanel> pane_;
    std::shared_ptr<PaneSelection> model_;
    QPointer<StoryWorkspace> controller_;
    PanePathBar* path_bar_;
    PathCompletionList* completions_;
    SearchBar* search_bar_;
    FilterBar* filter_bar_;
    FindBar* find_bar_;
    QWidget* files_;
    QLabel* notice_;
    ColumnHeaderView* header_;
    QWidget* scroll_area_;
    UpRow* up_row_;
    QWidget* wrap_;
    PaneListView* list_;
    RenameInput* rename_input_;
    ListStateView* state_;
    std::optional<size_t> tree_press_;  // the tree row a left press landed on
    std::set<std::string> cut_paths_;   // a cut staging's items, drawn faded
    std::string outside_drop_folder_;   // the folder row another program's drag is over
    bool syncing_ = false;
    quint64 last_release_ = 0;  // the timestamp of the release last acted on
};

// The pane view for a centre leaf; it runs the pane's local folder listings.
QWidget* make_pane_view(const std::shared_ptr<MidColumnPanel>& pane,
                        std::shared_ptr<PaneSelection> model, QWidget* parent);

// Every centre leaf of the workspace shows a pane view that follows the workspace's refreshes.
void install_pane_views(StoryWorkspace& workspace);

}  // namespace tovimar
