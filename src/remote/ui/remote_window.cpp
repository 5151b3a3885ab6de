/*
 * Shows the remote file window as a floating panel and turns its clicks, typing and drags into
 * changes of the WorkspaceState. The constructor builds the fixed widgets once; from then on a
 * handler changes the state through act() or update(), and the workspace's refreshed signal calls
 * sync(), which copies the state back into the widgets. Results of background work are fetched by
 * a timer that runs while the worker is busy. The text inputs come from the workspace and are
 * placed into this window's rows. Copies of what is on display let sync() skip lists that did not
 * change.
 */
#include "remote/ui/remote_window.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QRegion>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "commands/command_context.h"
#include "data/app_log.h"
#include "data/translation.h"
#include "data/utf8.h"
#include "kit/element_builders.h"
#include "kit/flow_layout.h"
#include "kit/icon_button.h"
#include "kit/kit_button.h"
#include "kit/kit_colors.h"
#include "kit/kit_theme.h"
#include "kit/overlay_host.h"
#include "kit/qt_text.h"
#include "kit/segmented_control.h"
#include "kit/settings_blocks.h"
#include "kit/stroke_icon.h"
#include "kit/style_presets.h"
#include "remote/remote_path.h"
#include "remote/remote_url.h"
#include "remote/remote_window_actions.h"
#include "settings/text_contrast.h"
#include "kit/applied_palette.h"
#include "workspace/remote_form.h"
#include "workspace/remote_window_steps.h"
#include "workspace/ui/story_workspace.h"

namespace tovimar {
namespace {

constexpr int kTitleHeight = 40;
// Sets how often worker results are fetched while the worker is busy; the timer rests otherwise.
constexpr int kWorkerPollMs = 50;
// In pixels. A longer chip text, such as a wordy disconnect reason, ends in an ellipsis instead of
// widening the title bar.
constexpr int kChipTextWidth = 420;


// HexArgb writes #AARRGGBB, which Qt style sheets accept, so a translucent palette colour keeps
// its alpha.
QString hex(PaletteToken token) { return palette_qcolor(token).name(QColor::HexArgb); }

// A press, the moves while the button is held, and the release, in the layer's coordinates.
class DragSurface : public QWidget {
public:
    enum class Phase { press, move, release };
    using Handler = std::function<void(Phase, QPointF local, QPointF layer)>;

    // The layer is the widget whose coordinates the handler gets as its last argument. The surface
    // itself moves with the panel during a drag, so its own coordinates would shift under the
    // pointer; those of the layer stay put.
    DragSurface(QWidget* layer, QWidget* parent) : QWidget(parent), layer_(layer) {}
    Handler on_drag;

protected:
    void mousePressEvent(QMouseEvent* event) override { pass(event, Phase::press); }
    void mouseMoveEvent(QMouseEvent* event) override { pass(event, Phase::move); }
    void mouseReleaseEvent(QMouseEvent* event) override { pass(event, Phase::release); }

private:
    // Every press, move and release is accepted, whatever the button, so that it does not go on to
    // the parent widget.
    void pass(QMouseEvent* event, Phase phase) {
        event->accept();
        // Qt reports no button for a move, so testing it there would drop the whole drag. Moves
        // made with another button held do get through, and follow_drag ignores them because no
        // drag was begun.
        if (phase != Phase::move && event->button() != Qt::LeftButton) return;
        if (on_drag && layer_) {
            on_drag(phase, event->position(), layer_->mapFromGlobal(event->globalPosition()));
        }
    }
    // Becomes null when the layer is destroyed, and pass() then drops the event.
    QPointer<QWidget> layer_;
};

// A row that acts on a left press and on a double click.
class PressRow : public QWidget {
public:
    explicit PressRow(const QString& id, QWidget* parent) : QWidget(parent) {
        setObjectName(id);
        // A plain QWidget subclass paints a style sheet background only with WA_StyledBackground,
        // and WA_Hover repaints it as the pointer enters and leaves, which the :hover rule in
        // sync_colors needs.
        setAttribute(Qt::WA_StyledBackground);
        setAttribute(Qt::WA_Hover);
    }
    std::function<void()> on_press;
    std::function<void()> on_double_click;

protected:
    void mousePressEvent(QMouseEvent* event) override {
        event->accept();
        if (event->button() == Qt::LeftButton && on_press) on_press();
    }
    // Qt sends a double click as press, release, then this event in place of the second press. So
    // on_press has run once before on_double_click, and the override keeps the second press from
    // running it again.
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        event->accept();
        if (event->button() == Qt::LeftButton && on_double_click) on_double_click();
    }
};

// A move or resize follows the pointer; the release ends it and stores the geometry.
void follow_drag(StoryWorkspace& workspace, DragSurface::Phase phase, FloatPoint pointer) {
    // Moves and releases also arrive when no drag was begun, for example after a press on the ring
    // that hit no edge, or once the window is gone. They are dropped here, before update() is
    // called for nothing.
    const WorkspaceState& state = workspace.state();
    if (!state.remote_window || !state.remote_window->window.dragging()) return;
    workspace.update([&](WorkspaceState& s) {
        FloatingWindowState& window = remote_window(s).window;
        if (phase == DragSurface::Phase::move) {
            float_drag_update(window, pointer);
            return;
        }
        // Only the release copies the geometry into the workspace state and has it remembered; the
        // moves before it change just the window's own geometry.
        float_end_drag(window);
        s.remote_geometry = window.geometry;
        remember_float_geometry(s);
    });
}

// The id is more than a name: the style sheet in sync_colors picks colours by "#id". Many labels
// share one id on purpose of that rule, and a label with an id the sheet does not list gets no
// colour from it.
QLabel* small_text(const QString& text, qreal px, const char* id, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(id);
    label->setFont(font_at_px(label->font(), px));
    return label;
}

// Fixed widths line the inputs up under each other: 56 px for the first label of a row, 36 px for
// a second one.
QLabel* form_label(std::string_view key, int width, QWidget* parent) {
    QLabel* label = small_text(trq(key), 12, "remote-label", parent);
    label->setFixedWidth(width);
    return label;
}

// The layout is a QHBoxLayout, and callers rely on that when they static_cast row->layout() to set
// a stretch.
QWidget* plain_row(QWidget* parent, int spacing, QMargins margins = {}) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(margins);
    layout->setSpacing(spacing);
    return row;
}

// Takes items from the front until keep_last are left, so a trailing stretch can survive. takeAt
// hands the item over, hence the delete; the widget goes by deleteLater because the clearing may
// have been set off by a handler of that very widget, still running.
void clear_layout(QLayout* layout, int keep_last = 0) {
    while (layout->count() > keep_last) {
        QLayoutItem* item = layout->takeAt(0);
        if (QWidget* widget = item->widget()) widget->deleteLater();
        delete item;
    }
}

}  // namespace

RemoteWindow::RemoteWindow(StoryWorkspace* workspace, QWidget* parent)
    : OverlayLayer("remote-overlay", Placement::centred, parent), workspace_(workspace) {
    set_shadow(div_shadow_lg());
    // The backdrop closes every overlay without storing the geometry.
    connect(this, &OverlayLayer::pressed_outside, this, [this] {
        if (workspace_) workspace_->update([](WorkspaceState& s) { close_overlays(s); });
    });
    worker_poll_ = new QTimer(this);
    worker_poll_->setInterval(kWorkerPollMs);
    // Each tick moves finished work into the state and learns whether more is to come. The timer
    // stops itself on the first idle tick; act() and sync() start it again.
    connect(worker_poll_, &QTimer::timeout, this, [this] {
        if (!workspace_) return;
        bool busy = false;
        workspace_->update([&](WorkspaceState& s) { busy = take_remote_window_updates(s, note_now()); });
        if (!busy) worker_poll_->stop();
    });
    // Listens to textEdited, which fires for typing but not for setText. That is why the texts
    // sync() writes into the inputs don't come back here as edits. An input that does not exist is
    // skipped.
    const auto follow = [this](KitLineEdit* input, RemoteFormField field) {
        if (!input) return;
        connect(input, &QLineEdit::textEdited, this, [this, field](const QString& text) {
            if (!workspace_) return;
            workspace_->update([field, text = text.toStdString()](WorkspaceState& s) {
                follow_remote_form_input(remote_window(s), field, text);
            });
        });
    };
    const WorkspaceInputs& inputs = workspace->inputs();
    follow(inputs.host_input, RemoteFormField::host);
    follow(inputs.port_input, RemoteFormField::port);
    follow(inputs.user_input, RemoteFormField::user);
    follow(inputs.key_path_input, RemoteFormField::key_path);
    follow(inputs.password_input, RemoteFormField::password);
    follow(inputs.remote_path_input, RemoteFormField::remote_path);
    follow(inputs.sftp_batch_input, RemoteFormField::batch);
    // From here on the state drives the window: it stays hidden until a refresh finds
    // remote_form_open set.
    connect(workspace, &StoryWorkspace::refreshed, this, &RemoteWindow::sync);
    build();
    hide();
}

// Runs one step on the state, then starts polling if the step left the worker busy. The step may
// have closed the window, so remote_window is tested again after the update instead of being taken
// for granted.
void RemoteWindow::act(std::function<void(WorkspaceState&)> action) {
    if (!workspace_) return;
    workspace_->update(action);
    if (workspace_->state().remote_window && workspace_->state().remote_window->worker->busy()) {
        worker_poll_->start();
    }
}

// Stacks the title bar, the body and the footer. The body has the bookmarks at the left and, at
// the right, the form, the action buttons, the crumbs, the file list and the batch bar. The list
// and the body take the spare height. Lists are left empty here, for sync() to fill.
void RemoteWindow::build() {
    auto* panel = new OverlayPanel("remote-float", 10, this);
    panel_ = panel;
    auto* column = new QVBoxLayout(panel);
    // Leaves the outermost pixel of the panel uncovered, so the children don't paint over its
    // border.
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(0);
    column->addWidget(build_title_bar(panel));

    auto* body = plain_row(panel, 0);
    body->setObjectName("remote-body");
    body->layout()->addWidget(build_bookmarks(body));
    auto* main = new QWidget(body);
    main->setObjectName("remote-main");
    auto* main_column = new QVBoxLayout(main);
    main_column->setContentsMargins(0, 0, 0, 0);
    main_column->setSpacing(0);
    main_column->addWidget(build_form(main));
    main_column->addWidget(build_actions(main));

    auto* crumbs = plain_row(main, 4, {8, 0, 8, 0});
    crumbs->setObjectName("remote-crumbs");
    crumbs->setAttribute(Qt::WA_StyledBackground);
    crumbs->setFixedHeight(36);
    crumb_row_ = static_cast<QHBoxLayout*>(crumbs->layout());
    // The row has three lasting items: this label, a stretch and the path. sync_crumbs counts on
    // them when it clears down to three items and inserts crumbs from index 1, so an item added
    // here means a change there.
    crumb_row_->addWidget(small_text(trq("cwd"), 12, "remote-label", crumbs));
    crumb_row_->addStretch(1);
    crumb_path_ = small_text({}, 12, "remote-path-text", crumbs);
    crumb_path_->setMinimumWidth(0);
    // With the Ignored policy the text's width is no longer asked for, so a long path is cut off
    // at the edge instead of forcing the row wider.
    crumb_path_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    crumb_row_->addWidget(crumb_path_, 1);
    main_column->addWidget(crumbs);

    auto* list = new QScrollArea(main);
    list->setObjectName("remote-list");
    list->setProperty("kitRole", "card-box");  // shows the panel through it
    list->setFrameShape(QFrame::NoFrame);
    list->setWidgetResizable(true);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* rows = new QWidget(list);
    rows->setObjectName("remote-rows");
    row_column_ = new QVBoxLayout(rows);
    row_column_->setContentsMargins(0, 0, 0, 0);
    row_column_->setSpacing(0);
    auto* header = plain_row(rows, 8, {8, 0, 8, 0});
    header->setObjectName("remote-list-header");
    header->setAttribute(Qt::WA_StyledBackground);
    header->setFixedHeight(26);
    header->layout()->addWidget(small_text(trq("Name"), 12, "remote-cell", header));
    // The name column takes the width that the fixed columns leave.
    static_cast<QHBoxLayout*>(header->layout())->setStretch(0, 1);
    // These widths have to match the size, modified and permission cells in sync_rows, or the
    // headings no longer stand over their columns.
    for (const auto& [key, width] : {std::pair{"Size", 90}, {"Modified", 140}, {"Perms", 110}}) {
        QLabel* cell = small_text(trq(key), 12, "remote-cell", header);
        cell->setFixedWidth(width);
        header->layout()->addWidget(cell);
    }
    // Header first and stretch last: sync_rows keeps these two and puts its rows between them. The
    // stretch holds a short list at the top.
    row_column_->addWidget(header);
    row_column_->addStretch(1);
    list->setWidget(rows);
    main_column->addWidget(list, 1);

    auto* batch = plain_row(main, 8, {8, 4, 8, 4});
    batch->setObjectName("remote-batch-bar");
    batch->setAttribute(Qt::WA_StyledBackground);
    batch->layout()->addWidget(form_label("Batch", 56, batch));
    // The input is moved out of its former parent. setParent hides a widget, so it has to be shown
    // again. Its index in the row is 1, after the label, which is the one given the stretch.
    if (KitLineEdit* input = workspace_->inputs().sftp_batch_input) {
        input->setParent(batch);
        batch->layout()->addWidget(input);
        static_cast<QHBoxLayout*>(batch->layout())->setStretch(1, 1);
        input->show();
    }
    auto* run = new KitButton(trq("Run"), ButtonStyle::plain, ButtonSize::extra_small, batch);
    run->setObjectName("remote-batch-run");
    connect(run, &QAbstractButton::clicked, this, [this] {
        // Both calls share one update, and the inputs are read before the batch starts, so that it
        // works with the current form.
        act([](WorkspaceState& s) {
            read_remote_form_inputs(remote_window(s));
            run_remote_batch(s);
        });
    });
    batch->layout()->addWidget(run);
    main_column->addWidget(batch);
    body->layout()->addWidget(main);
    static_cast<QHBoxLayout*>(body->layout())->setStretch(1, 1);
    column->addWidget(body, 1);
    column->addWidget(build_footer(panel));

    // The edges: a ring 6 px wide over the panel's border takes the presses that resize it.
    auto* ring = new DragSurface(this, panel);
    ring->setObjectName("remote-float-edges");
    ring_ = ring;
    // A press decides which edge is dragged, and later events just follow it. The hit test needs
    // local coordinates, which equal the panel's because place_panel gives the ring the panel's
    // rectangle; the drag itself works in layer coordinates.
    ring->on_drag = [this](DragSurface::Phase phase, QPointF local, QPointF at) {
        if (!workspace_) return;
        const FloatPoint pointer{static_cast<float>(at.x()), static_cast<float>(at.y())};
        if (phase == DragSurface::Phase::press) {
            const FloatEdge edge = float_edge_hit_test(
                static_cast<float>(local.x()), static_cast<float>(local.y()),
                static_cast<float>(panel_->width()), static_cast<float>(panel_->height()));
            // No drag begins here, so follow_drag will ignore the moves and the release that come
            // after.
            if (edge == FloatEdge::none) return;
            workspace_->update([&](WorkspaceState& s) {
                float_begin_drag(remote_window(s).window, edge, pointer);
            });
            return;
        }
        follow_drag(*workspace_, phase, pointer);
    };
    set_panel(panel);
}

// The whole bar is a drag surface: a press begins a move of the window, and follow_drag does the
// rest, as it does for the ring.
QWidget* RemoteWindow::build_title_bar(QWidget* panel) {
    auto* bar = new DragSurface(this, panel);
    bar->setObjectName("remote-titlebar");
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setFixedHeight(kTitleHeight);
    bar->setCursor(Qt::PointingHandCursor);
    bar->on_drag = [this](DragSurface::Phase phase, QPointF, QPointF at) {
        if (!workspace_) return;
        const FloatPoint pointer{static_cast<float>(at.x()), static_cast<float>(at.y())};
        if (phase == DragSurface::Phase::press) {
            workspace_->update(
                [&](WorkspaceState& s) { float_begin_move(remote_window(s).window, pointer); });
            return;
        }
        follow_drag(*workspace_, phase, pointer);
    };
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 0, 8, 0);
    row->setSpacing(8);
    QLabel* title = small_text(trq("Remote / SFTP"), 14, "remote-title", bar);
    // Lets a press on the title through to the bar. Without this the text would be a spot where
    // the window cannot be grabbed.
    title->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(title, 1);

    chip_ = plain_row(bar, 4, {10, 0, 10, 0});
    chip_->setObjectName("remote-chip");
    chip_->setAttribute(Qt::WA_StyledBackground);
    // Covers the dot and the text inside the chip as well, since the attribute also takes mouse
    // events away from a widget's children.
    chip_->setAttribute(Qt::WA_TransparentForMouseEvents);
    chip_->setFixedHeight(20);
    chip_dot_ = new QLabel(chip_);
    chip_dot_->setObjectName("remote-chip-dot");
    chip_dot_->setFixedSize(6, 6);
    chip_->layout()->addWidget(chip_dot_);
    chip_text_ = small_text({}, 12, "remote-chip-text", chip_);
    chip_->layout()->addWidget(chip_text_);
    row->addWidget(chip_);

    auto* close =
        new IconButton("remote-float-close", StrokeIcon::cross, 24, 14, PaletteToken::Muted, bar);
    connect(close, &QAbstractButton::clicked, this, [this] { act(close_remote_window); });
    row->addWidget(close);
    return bar;
}

// Builds the left column: a heading with its add button, and below it a scrolling list that
// sync_bookmarks fills.
QWidget* RemoteWindow::build_bookmarks(QWidget* parent) {
    auto* side = new QWidget(parent);
    side->setObjectName("remote-bookmark-column");
    side->setAttribute(Qt::WA_StyledBackground);
    side->setFixedWidth(220);
    auto* column = new QVBoxLayout(side);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(0);
    auto* header = plain_row(side, 4, {10, 0, 10, 4});
    QLabel* title = small_text(trq("Bookmarks"), 11, "remote-faint", header);
    title->setFont(upper_case(font_at_px(title->font(), 11, QFont::DemiBold)));
    header->layout()->addWidget(title);
    static_cast<QHBoxLayout*>(header->layout())->addStretch(1);
    auto* add =
        new IconButton("remote-bm-add", StrokeIcon::plus, 22, 12, PaletteToken::Muted, header);
    connect(add, &QAbstractButton::clicked, this,
            [this] { act([](WorkspaceState& s) { save_remote_bookmark(remote_window(s)); }); });
    header->layout()->addWidget(add);
    column->addWidget(header);

    auto* scroll = new QScrollArea(side);
    scroll->setObjectName("remote-bookmarks");
    scroll->setProperty("kitRole", "card-box");
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* list = new QWidget(scroll);
    list->setObjectName("remote-bookmark-list");
    bookmark_column_ = new QVBoxLayout(list);
    bookmark_column_->setContentsMargins(0, 0, 0, 0);
    bookmark_column_->setSpacing(2);
    // Stays the last item: sync_bookmarks clears all but this one and inserts each row before it.
    bookmark_column_->addStretch(1);
    scroll->setWidget(list);
    column->addWidget(scroll, 1);
    return side;
}

QWidget* RemoteWindow::build_form(QWidget* parent) {
    const WorkspaceInputs& inputs = workspace_->inputs();
    auto* form = new QWidget(parent);
    form->setObjectName("remote-form");
    form->setAttribute(Qt::WA_StyledBackground);
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(4);
    // A width above 0 fixes the input's size; 0 lets it take the rest of the row. A missing input
    // leaves its label standing alone. The show() undoes the hiding done by setParent.
    const auto add_input = [](QWidget* row, KitLineEdit* input, int width) {
        if (!input) return;
        input->setParent(row);
        if (width > 0) input->setFixedWidth(width);
        static_cast<QHBoxLayout*>(row->layout())->addWidget(input, width > 0 ? 0 : 1);
        input->show();
    };

    QWidget* host = plain_row(form, 8);
    host->layout()->addWidget(form_label("Host", 56, host));
    add_input(host, inputs.host_input, 0);
    host->layout()->addWidget(form_label("Port", 36, host));
    add_input(host, inputs.port_input, 64);
    column->addWidget(host);

    QWidget* user = plain_row(form, 8);
    user->layout()->addWidget(form_label("User", 56, user));
    add_input(user, inputs.user_input, 160);
    user->layout()->addWidget(form_label("Auth", 36, user));
    // The order of the segments matters: index 0 is the key and index 1 the password, here in the
    // handler and again in sync(), which selects the segment from use_password.
    auth_ = new SegmentedControl("remote-auth", {trq("Key"), trq("Pass")}, user);
    connect(auth_, &SegmentedControl::selected, this, [this](int index) {
        act([index](WorkspaceState& s) { remote_window(s).use_password = index == 1; });
    });
    user->layout()->addWidget(auth_);
    static_cast<QHBoxLayout*>(user->layout())->addStretch(1);
    column->addWidget(user);

    // The key row and the password row are both built, and sync() shows the one that fits
    // use_password. The inputs keep their text while their row is hidden.
    key_row_ = plain_row(form, 8);
    key_row_->layout()->addWidget(form_label("Key", 56, key_row_));
    add_input(key_row_, inputs.key_path_input, 0);
    auto* browse = new KitButton(trq("Browse..."), ButtonStyle::plain, ButtonSize::extra_small,
                                 key_row_);
    browse->setObjectName("remote-key-browse");
    connect(browse, &QAbstractButton::clicked, this, &RemoteWindow::browse_key_file);
    key_row_->layout()->addWidget(browse);
    column->addWidget(key_row_);
    pass_row_ = plain_row(form, 8);
    pass_row_->layout()->addWidget(form_label("Pass", 56, pass_row_));
    add_input(pass_row_, inputs.password_input, 0);
    column->addWidget(pass_row_);

    QWidget* path = plain_row(form, 8);
    path->layout()->addWidget(form_label("Path", 56, path));
    add_input(path, inputs.remote_path_input, 0);
    // Connect and Disconnect share the end of this row; sync() shows one of them, depending on the
    // connection.
    connect_ = new KitButton(trq("Connect"), ButtonStyle::primary, ButtonSize::small, path);
    connect_->setObjectName("remote-connect");
    connect(connect_, &QAbstractButton::clicked, this, [this] {
        act([](WorkspaceState& s) {
            read_remote_form_inputs(remote_window(s));
            connect_remote(s);
        });
    });
    disconnect_ = new KitButton(trq("Disconnect"), ButtonStyle::plain, ButtonSize::small, path);
    disconnect_->setObjectName("remote-disconnect");
    connect(disconnect_, &QAbstractButton::clicked, this, [this] { act(disconnect_remote); });
    path->layout()->addWidget(connect_);
    path->layout()->addWidget(disconnect_);
    column->addWidget(path);
    return form;
}

QWidget* RemoteWindow::build_actions(QWidget* parent) {
    auto* bar = new QWidget(parent);
    auto* flow = new FlowLayout(bar, 4);
    flow->setContentsMargins(8, 4, 8, 4);
    bar->setObjectName("remote-actions");
    bar->setAttribute(Qt::WA_StyledBackground);
    // One row of the button table. The steps are plain function pointers, which keeps the table
    // constexpr; a lambda without captures converts to one, as the bookmark entry shows.
    struct ActionButton {
        const char* id;
        const char* label;
        // When set, the form's inputs are read in the same update, just before run. Steps that
        // work on the selection or the listing leave it off.
        bool reads_inputs;
        void (*run)(WorkspaceState&);
    };
    static constexpr ActionButton kButtons[] = {
        {"remote-refresh", "Refresh", true, refresh_remote_listing},
        {"remote-up", "Up", false, remote_go_up},
        {"remote-enter", "Enter", false, select_remote_item_for_download},
        {"remote-mkdir", "New dir", true, remote_new_dir},
        {"remote-rm", "Delete", false, remote_delete_selected},
        {"remote-rename", "Rename", false, remote_rename_selected},
        {"remote-ul", "Upload", false, remote_upload_selected},
        {"remote-bm-save", "Save bookmark", true,
         [](WorkspaceState& s) { save_remote_bookmark(remote_window(s)); }},
        {"remote-test", "Test connection", true, remote_test_connection},
    };
    for (const ActionButton& spec : kButtons) {
        const bool danger = std::string_view(spec.id) == "remote-rm";
        auto* button = new KitButton(trq(spec.label), danger ? ButtonStyle::danger : ButtonStyle::plain,
                                     ButtonSize::extra_small, bar);
        button->setObjectName(spec.id);
        // The entry is captured by value, which copies just its pointers and the flag. One handler
        // thus serves all the buttons, and a new action needs no more than a table row.
        connect(button, &QAbstractButton::clicked, this, [this, spec] {
            act([spec](WorkspaceState& s) {
                if (spec.reads_inputs) read_remote_form_inputs(remote_window(s));
                spec.run(s);
            });
        });
        flow->addWidget(button);
    }
    return bar;
}

QWidget* RemoteWindow::build_footer(QWidget* panel) {
    auto* footer = plain_row(panel, 8, {8, 6, 8, 6});
    footer->setObjectName("remote-footer");
    footer->setAttribute(Qt::WA_StyledBackground);
    footer_text_ = small_text({}, 12, "remote-footer-text", footer);
    footer_text_->setMinimumWidth(0);
    // As with the crumb path, a long status must not set the minimum width of the window; sync()
    // puts the full text in the tooltip.
    footer_text_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    footer->layout()->addWidget(footer_text_);
    static_cast<QHBoxLayout*>(footer->layout())->setStretch(0, 1);
    auto* open = new KitButton(trq("Open in pane"), ButtonStyle::plain, ButtonSize::small, footer);
    open->setObjectName("remote-pane-open");
    connect(open, &QAbstractButton::clicked, this, [this] {
        act([](WorkspaceState& s) {
            read_remote_form_inputs(remote_window(s));
            remote_open_in_pane(s);
        });
    });
    footer->layout()->addWidget(open);
    auto* download =
        new KitButton(trq("Download selected"), ButtonStyle::primary, ButtonSize::small, footer);
    download->setObjectName("remote-dl");
    connect(download, &QAbstractButton::clicked, this, [this] { act(remote_download_selected); });
    footer->layout()->addWidget(download);
    return footer;
}

// The dialog runs its own event loop, so the workspace is tested after it returns, not before. A
// cancelled dialog gives an empty name and leaves the key path as it was.
void RemoteWindow::browse_key_file() {
    const QString chosen = QFileDialog::getOpenFileName(this, trq("Key path"));
    if (chosen.isEmpty() || !workspace_) return;
    // setText does not raise textEdited, so the state would not hear of the new path; the step
    // below tells it.
    if (KitLineEdit* input = workspace_->inputs().key_path_input) input->setText(chosen);
    act([path = chosen.toStdString()](WorkspaceState& s) {
        follow_remote_form_input(remote_window(s), RemoteFormField::key_path, path);
    });
}

// The panel's offset is reckoned from the layer's size, so a new size needs a new offset to keep
// the panel at its stored corner.
void RemoteWindow::resizeEvent(QResizeEvent* event) {
    OverlayLayer::resizeEvent(event);
    place_panel();
}

// Brings the panel and its ring to the stored geometry. It uses the layer's present width and
// height, so the layer must have its own size first.
void RemoteWindow::place_panel() {
    if (!workspace_ || !workspace_->state().remote_window) return;
    const FloatGeom geometry = workspace_->state().remote_window->window.geometry;
    const QSize size(qRound(geometry.w), qRound(geometry.h));
    if (panel_->size() != size) panel_->setFixedSize(size);
    // The layer centres its panel by its size hint; the offset puts it at the stored corner.
    const QSize placed =
        panel_->sizeHint().boundedTo(this->size()).expandedTo(panel_->minimumSize());
    // Takes the centring back out of the stored position. In a layer 1000 px wide a 600 px panel
    // is centred at 200; a stored x of 250 then needs an offset of 50.
    set_offset(QPointF(qRound(geometry.x) - (width() - placed.width()) / 2,
                       qRound(geometry.y) - (height() - placed.height()) / 2));
    ring_->setGeometry(panel_->rect());
    // The mask cuts the middle out of the ring, so presses there reach the widgets below. For a
    // panel of 600 by 400 the hole is 588 by 388, starting at 6, 6.
    const QRect inner = panel_->rect().adjusted(6, 6, -6, -6);
    ring_->setMask(QRegion(panel_->rect()).subtracted(QRegion(inner)));
    // The ring must lie above the title bar, body and footer, which would otherwise take the
    // presses on the panel's border.
    ring_->raise();
}

// Builds the style sheet from the current palette on each sync and applies it only when the text
// differs from the last one. Setting a style sheet restyles all children, which is too much work
// for every refresh.
void RemoteWindow::sync_colors() {
    const std::string style =
        QStringLiteral(
            "#remote-titlebar { background: %1; border-bottom: 1px solid %2; }"
            "#remote-title, #remote-path-text, #remote-cell, #remote-name { color: %3; }"
            "#remote-label, #remote-footer-text, #remote-muted { color: %4; }"
            "#remote-faint { color: %5; }"
            "#remote-bookmark-column { background: %6; border-right: 1px solid %2; }"
            "#remote-form, #remote-actions, #remote-crumbs, #remote-batch-bar {"
            " border-bottom: 1px solid %2; }"
            "#remote-footer { border-top: 1px solid %2; }"
            "#remote-list-header { background: %7; }"
            "#remote-list, #remote-rows, #remote-bookmarks, #remote-bookmark-list {"
            " background: transparent; }"
            "QWidget[remoteRow=\"true\"] { border-radius: 6px; }"
            "QWidget[remoteRow=\"true\"]:hover { background: %8; }"
            "QWidget[remoteSelected=\"true\"] { background: %9; }")
            .arg(hex(PaletteToken::Chrome), hex(PaletteToken::Border), hex(PaletteToken::Text),
                 hex(PaletteToken::Muted), hex(PaletteToken::Faint),
                 to_qcolor(chrome_background_color()).name(QColor::HexArgb),
                 to_qcolor(chrome_toolbar_color()).name(QColor::HexArgb), hex(PaletteToken::Hover),
                 hex(PaletteToken::Sel))
            .toStdString();
    // The panel colours and the scrim are set past this return, so they are renewed together with
    // the style text and not on their own.
    if (style == style_) return;
    style_ = style;
    panel_->setStyleSheet(qs(style));
    panel_->set_colors(to_qcolor(chrome_background_color()), palette_qcolor(PaletteToken::Border));
    set_scrim(palette_qcolor(PaletteToken::Scrim));
}

// Rebuilds the whole list when any bookmark differs. The rows know their bookmark by index, so a
// partial update would leave rows below a deleted one pointing at the wrong entry.
void RemoteWindow::sync_bookmarks(const std::vector<RemoteBookmark>& bookmarks) {
    if (bookmarks == shown_bookmarks_) return;
    shown_bookmarks_ = bookmarks;
    clear_layout(bookmark_column_, 1);
    const QColor muted = palette_qcolor(PaletteToken::Muted);
    for (size_t i = 0; i < bookmarks.size(); ++i) {
        const RemoteBookmark& mark = bookmarks[i];
        auto* row = new PressRow(qs("remote-bm-" + std::to_string(i)), bookmark_column_->parentWidget());
        row->setProperty("remoteRow", true);
        row->setFixedHeight(44);
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(10, 0, 4, 0);
        layout->setSpacing(10);
        auto* globe = new QLabel(row);
        globe->setPixmap(stroke_icon(StrokeIcon::server, 14, muted, devicePixelRatioF()));
        layout->addWidget(globe);
        auto* texts = new QWidget(row);
        auto* lines = new QVBoxLayout(texts);
        lines->setContentsMargins(0, 0, 0, 0);
        lines->setSpacing(0);
        QLabel* label = small_text(qs(to_valid_utf8(mark.label)), 13, "remote-name", texts);
        // Long labels and addresses are clipped to the column's fixed width instead of stretching
        // the row.
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        lines->addWidget(label);
        QLabel* address = small_text(
            qs(to_valid_utf8(mark.user + "@" + mark.host + ":" + std::to_string(mark.port))), 11,
            "remote-muted", texts);
        address->setFont(font_at_px(QFont(kit_mono_family), 11));
        address->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        lines->addWidget(address);
        // Presses on the two text lines fall through to the row, which loads the bookmark. The
        // remove button keeps its own clicks.
        texts->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(texts, 1);
        auto* remove = new IconButton(qs("remote-bm-x-" + std::to_string(i)), StrokeIcon::cross,
                                      22, 12, muted, row);
        connect(remove, &QAbstractButton::clicked, this, [this, i] {
            act([i](WorkspaceState& s) { delete_remote_bookmark(remote_window(s), i); });
        });
        layout->addWidget(remove);
        row->on_press = [this, i] {
            act([i](WorkspaceState& s) { load_remote_bookmark(remote_window(s), i); });
        };
        // Inserting before the stretch keeps the order: with the stretch alone the first row goes
        // to index 0, the next to 1.
        bookmark_column_->insertWidget(bookmark_column_->count() - 1, row);
    }
}

// Rebuilds the crumb buttons when the path changed. The comparison uses the raw path, while the
// labels show a version with valid UTF-8.
void RemoteWindow::sync_crumbs(const std::string& path) {
    if (path == shown_crumbs_) return;
    shown_crumbs_ = path;
    // The label "cwd" stays first; the crumbs sit before the stretch and the path.
    while (crumb_row_->count() > 3) {
        QLayoutItem* item = crumb_row_->takeAt(1);
        if (QWidget* widget = item->widget()) widget->deleteLater();
        delete item;
    }
    const auto crumbs = remote_breadcrumbs(path);
    for (size_t i = 0; i < crumbs.size(); ++i) {
        auto* crumb = new KitButton(qs(to_valid_utf8(crumbs[i].first)), ButtonStyle::ghost,
                                    ButtonSize::extra_small, crumb_row_->parentWidget());
        crumb->setObjectName(qs("remote-crumb-" + std::to_string(i)));
        // Each button carries its target path by value, because the crumbs vector ends with this
        // call and the click comes later.
        connect(crumb, &QAbstractButton::clicked, this, [this, to = crumbs[i].second] {
            act([to](WorkspaceState& s) { open_remote_crumb(s, to); });
        });
        // Index 0 is the "cwd" label, so crumb 0 goes to 1, crumb 1 to 2, and the stretch and the
        // path move right.
        crumb_row_->insertWidget(static_cast<int>(1 + i), crumb);
    }
    crumb_path_->setText(qs(to_valid_utf8(path)));
}

// Rebuilds the file rows when the entries or the selection changed. A new selection rebuilds them
// as well, because the highlight is a property given to a row as it is made.
void RemoteWindow::sync_rows(const std::vector<RemoteEntry>& entries,
                             const std::optional<std::string>& selected) {
    // The flag lets the first call through even when the listing is empty and nothing is selected,
    // which would equal the initial copies.
    if (rows_built_ && entries == shown_entries_ && selected == shown_selected_) return;
    rows_built_ = true;
    shown_entries_ = entries;
    shown_selected_ = selected;
    // The header stays first and the stretch last.
    while (row_column_->count() > 2) {
        QLayoutItem* item = row_column_->takeAt(1);
        if (QWidget* widget = item->widget()) widget->deleteLater();
        delete item;
    }
    const QColor muted = palette_qcolor(PaletteToken::Muted);
    for (size_t i = 0; i < entries.size(); ++i) {
        const RemoteEntry& entry = entries[i];
        auto* row = new PressRow(qs("remote-row-" + std::to_string(i)), row_column_->parentWidget());
        row->setProperty("remoteRow", true);
        // Set before the row is first styled, as the style sheet reads it then. With no selection
        // the comparison is false for each entry, since an empty optional equals no string.
        row->setProperty("remoteSelected", selected == entry.path);
        row->setFixedHeight(26);
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(8, 0, 8, 0);
        layout->setSpacing(8);
        auto* icon = new QLabel(row);
        icon->setPixmap(stroke_icon(entry.is_dir ? StrokeIcon::folder : StrokeIcon::document, 14,
                                    entry.is_dir ? palette_qcolor(PaletteToken::Folder) : muted,
                                    devicePixelRatioF()));
        layout->addWidget(icon);
        QLabel* name = small_text(qs(to_valid_utf8(entry.name)), 12, "remote-name", row);
        name->setMinimumWidth(0);
        name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        layout->addWidget(name, 1);
        QLabel* size = small_text(qs(remote_size_text(entry)), 12, "remote-name", row);
        size->setFixedWidth(90);
        layout->addWidget(size);
        QLabel* modified = small_text(qs(to_valid_utf8(entry.modified)), 12, "remote-muted", row);
        modified->setFixedWidth(140);
        layout->addWidget(modified);
        QLabel* perms = small_text(qs(to_valid_utf8(entry.permissions)), 12, "remote-muted", row);
        perms->setFont(font_at_px(QFont(kit_mono_family), 12));
        perms->setFixedWidth(110);
        layout->addWidget(perms);
        // The text cells let the mouse through, so that a press anywhere on them counts for the
        // row.
        for (QLabel* cell : {name, size, modified, perms}) {
            cell->setAttribute(Qt::WA_TransparentForMouseEvents);
        }
        // The row keeps the entry's path, not its index or shown name. The name on screen may have
        // had invalid bytes replaced, while the path still matches the entry.
        row->on_press = [this, path = entry.path] {
            act([path](WorkspaceState& s) { select_remote_row(s, path); });
        };
        // Selects the row again before acting on it, within one update, so the step works on this
        // entry whatever happened to the selection since the first press. It is the same step that
        // the Enter button runs.
        row->on_double_click = [this, path = entry.path] {
            act([path](WorkspaceState& s) {
                select_remote_row(s, path);
                select_remote_item_for_download(s);
            });
        };
        row_column_->insertWidget(row_column_->count() - 1, row);
    }
}

// Copies the state into the widgets after each refresh. It may run often, so style sheets, lists
// and log lines are touched only on a change. The order matters at the end: contents first, then
// the layer's size, the panel's place, and last showing the window.
void RemoteWindow::sync() {
    if (!workspace_) return;
    const WorkspaceState& state = workspace_->state();
    if (!state.remote_window) return;
    const RemoteWindowState& window = *state.remote_window;
    // Actions go on after the window closed (a Yes of its delete question, a disconnect).
    if (window.worker->busy() && !worker_poll_->isActive()) worker_poll_->start();
    // A closed form hides the window and skips the rest; the polling started above goes on, so
    // running work is still collected.
    if (!state.remote_form_open) {
        if (isVisible()) hide();
        return;
    }
    sync_colors();
    // A connection lost by a failed action is told in the error colour, with its reason.
    const bool lost = !window.connected && !window.disconnect_reason.empty();
    const AppPalette& palette = current_palette();
    // Stands for the chip's background as it appears: the danger colour at 14 percent over the
    // title bar. The error text is picked to be readable on it, so this 0.14 and the one for
    // chip_back belong together.
    const Color ground = mix_colors(palette[PaletteToken::Chrome],
                                    with_alpha(palette[PaletteToken::Danger], 1.0f), 0.14f);
    const QColor chip = lost ? to_qcolor(readable_error_color(palette, ground))
                             : palette_qcolor(window.connected ? PaletteToken::Ok : PaletteToken::Muted);
    QColor chip_back = lost ? palette_qcolor(PaletteToken::Danger) : chip;
    // Scales the colour's own alpha, so an opaque colour ends at 0.14 and a translucent one lower
    // still.
    chip_back.setAlphaF(chip_back.alphaF() * 0.14f);
    const QString chip_style = QStringLiteral("#remote-chip { background: %1; border-radius: 10px; }"
                                              "#remote-chip-dot { background: %2; border-radius: 3px; }"
                                              "#remote-chip-text { color: %2; }")
                                   .arg(chip_back.name(QColor::HexArgb), chip.name(QColor::HexArgb));
    if (chip_->styleSheet() != chip_style) chip_->setStyleSheet(chip_style);
    // The namespace is spelled out because inside a QObject class a bare tr would mean
    // QObject::tr, not the application's translation.
    const std::string chip_label =
        window.connected ? tovimar::tr("Connected") + " - " + to_valid_utf8(window.form.host)
        : lost ? tr_named("Disconnected: {reason}", {{"reason", to_valid_utf8(window.disconnect_reason)}})
               : tovimar::tr("Disconnected");
    chip_text_->setText(
        chip_text_->fontMetrics().elidedText(qs(chip_label), Qt::ElideRight, kChipTextWidth));
    auth_->set_current(window.use_password ? 1 : 0);
    key_row_->setVisible(!window.use_password);
    pass_row_->setVisible(window.use_password);
    connect_->setVisible(!window.connected);
    disconnect_->setVisible(window.connected);
    // The inputs are overwritten only when the state has written new texts since the last sync.
    // Doing it on every refresh could undo what the user is typing.
    if (window.inputs_written != inputs_seen_) {
        inputs_seen_ = window.inputs_written;
        const WorkspaceInputs& inputs = workspace_->inputs();
        const RemoteFormInputs& in = window.inputs;
        for (const auto& [input, text] :
             {std::pair{inputs.host_input.data(), &in.host}, {inputs.port_input.data(), &in.port},
              {inputs.user_input.data(), &in.user}, {inputs.key_path_input.data(), &in.key_path},
              {inputs.password_input.data(), &in.password},
              {inputs.remote_path_input.data(), &in.remote_path},
              {inputs.sftp_batch_input.data(), &in.batch}}) {
            // An equal text is left alone, because setText would move the cursor to the end and
            // drop the selection.
            if (input && input->text().toStdString() != *text) input->setText(qs(*text));
        }
    }
    sync_bookmarks(window.bookmarks);
    sync_crumbs(window.form.remote_path);
    sync_rows(window.entries, window.selected);
    // A failure stays readable while connected: it replaces the tip until the next status.
    const bool failed = !window.status.empty() && window.status == window.failed_status;
    // While connected the tip takes the place of ordinary statuses; not connected, the status is
    // shown as it is, and a failure shows in both cases.
    const std::string footer =
        window.connected && !failed
            ? tr_named("Tip: open {url} in any pane's path bar to browse it as a pane.",
                       {{"url", format_remote_url("", window.form.host, window.form.port,
                                                 window.form.remote_path)}})
            : window.status;
    footer_text_->setText(qs(to_valid_utf8(footer)));
    // An empty sheet hands the label back to the panel's rule for "#remote-footer-text", which
    // gives it the muted colour.
    const QString footer_style =
        failed ? QStringLiteral("#remote-footer-text { color: %1; }")
                     .arg(to_qcolor(readable_error_color(palette, chrome_background_color()))
                              .name(QColor::HexArgb))
               : QString();
    if (footer_text_->styleSheet() != footer_style) footer_text_->setStyleSheet(footer_style);
    // Refreshes repeat the same status many times, so it goes to the log once per change. This
    // also records statuses that the tip keeps off the screen.
    if (window.status != logged_status_) {
        logged_status_ = window.status;
        log_line("remote", to_valid_utf8(window.status));
    }
    footer_text_->setToolTip(qs(to_valid_utf8(window.status)));
    // Comes before place_panel, which reckons the offset from this widget's width and height. The
    // explicit call after it is needed because a moved panel in an unchanged layer brings no
    // resize event.
    if (QWidget* host = parentWidget()) setGeometry(host->rect());
    place_panel();
    // Stacking and focus are handled only as the window appears. On later refreshes the focus
    // stays where the user put it.
    if (!isVisible()) {
        show();
        if (workspace_->overlays()) workspace_->overlays()->restack();
        const WorkspaceInputs& inputs = workspace_->inputs();
        // Asked for a password, the window waits in its input.
        KitLineEdit* first = window.password_for_pane ? inputs.password_input : inputs.host_input;
        if (first) first->setFocus();
    }
}

// Needs a workspace that already has its overlay host, which is used here without a test. The view
// becomes the parent, and sync() later stretches the window over it.
void install_remote_window(StoryWorkspace& workspace) {
    workspace.overlays()->add(OverlayKind::remote_window, new RemoteWindow(&workspace, workspace.view()));
}

}  // namespace tovimar
