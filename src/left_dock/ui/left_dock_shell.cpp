/*
 * Builds the left dock's widgets once and then keeps them in step with the workspace's dock model.
 * The constructor stacks a narrow rail and a wide layout; sync chooses between them by window
 * width, and sync_wide refreshes only the body of the active tab. Button handlers change no widget
 * themselves: they send a state update to the workspace, whose refreshed signal leads back into
 * sync. install_left_dock_views makes that connection, so it has to run before the dock can follow
 * the model.
 */
#include "left_dock/ui/left_dock_shell.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyle>
#include <QVBoxLayout>
#include <cstdlib>

#include "data/translation.h"
#include "kit/dock_area.h"
#include "kit/elided_tool_button.h"
#include "kit/icon_button.h"
#include "kit/kit_colors.h"
#include "kit/qt_text.h"
#include "kit/theme_follow.h"
#include "left_dock/dock_places.h"
#include "left_dock/dock_pointer.h"
#include "left_dock/dock_settings_file.h"
#include "left_dock/dock_tree_edits.h"
#include "left_dock/ui/blank_fill.h"
#include "left_dock/ui/dock_row_list.h"
#include "left_dock/ui/dock_row_menus.h"
#include "left_dock/ui/folder_tree_view.h"
#include "left_dock/ui/places_page.h"
#include "platform/known_folders.h"
#include "view/anchor_map.h"
#include "workspace/left_dock_steps.h"
#include "workspace/ui/story_workspace.h"

namespace tovimar {

namespace {

struct RailEntry {
    const char* label;
    StrokeIcon icon;
};
// The order is shared with rail_target, which switches on the index, and the count of 6 is
// repeated in build_rail's loop; a new entry has to be added in all three. Labels are kept
// untranslated and go through tr when the buttons are built.
constexpr RailEntry kRail[6] = {
    {"Desktop", StrokeIcon::monitor},      {"Home", StrokeIcon::house},
    {"Downloads", StrokeIcon::download_tray}, {"Drive root", StrokeIcon::hard_drive},
    {"Remote / SFTP", StrokeIcon::server}, {"Recycle Bin", StrokeIcon::trash},
};

// Gives an empty string when HOME is not set, and rail_target passes that on as the target.
std::string home_folder() {
    const char* home = std::getenv("HOME");
    return home ? home : "";
}

// Where rail entry i leads: a folder, or a request text for the workspace.
std::string rail_target(size_t i, const DockPanes& panes) {
    switch (i) {
        // Desktop and Downloads fall back to the home folder when the system names no such folder.
        case 0: return desktop_dir().value_or(home_folder());
        case 1: return home_folder();
        case 2: return downloads_dir().value_or(home_folder());
        // Follows the active pane's root: "/mnt/data" becomes "/mnt/data/", while "/" stays as it
        // is instead of turning into "//". Without a pane, or with a label that does not begin
        // with a slash, the target is "/".
        case 3: {
            PanePtr pane = dock_active_pane(panes);
            const std::string label = pane ? pane->location.root_label : "";
            return !label.empty() && label.front() == '/' ? (label == "/" ? label : label + "/") : "/";
        }
        case 4: return "remote:";
        default: return "trash:";
    }
}

// A narrow dock first takes the tabs' air, 6 px a side, then cuts the longest label to its
// first letters and "…".
ElidedToolButton* tab_button(int i, const char* label, QWidget* parent) {
    auto* button = new ElidedToolButton(3, parent);
    button->set_spare_padding(6);
    button->setText(qs(tovimar::tr(label)));
    button->setObjectName(QStringLiteral("dock-tab-%1").arg(i));
    button->setFixedHeight(26);
    // A press on a tab leaves the keyboard focus where it was.
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::ArrowCursor);
    return button;
}

// The dock's chrome in the applied palette's colours.
QString dock_style_sheet() {
    // HexArgb keeps the alpha channel, so translucent palette colours stay translucent in the
    // sheet.
    const auto c = [](PaletteToken token) { return palette_qcolor(token).name(QColor::HexArgb); };
    // The arguments fill %1 to %7 by position, so their order below must match the numbers. The
    // active tab is matched through the dynamic property "active", which sync_wide sets, and the
    // muted label through "kitRole", which build_apps sets.
    return QStringLiteral(
               "#left-dock, #left-dock-rail { background: %1; }"
               "#left-dock QScrollArea, #left-dock QScrollArea > QWidget, #left-dock QScrollArea > QWidget > QWidget,"
               " #left-nav-tree, #left-nav-tree > QWidget { background: transparent; }"
               "#left-dock-tabs { background: %1; border-bottom: 1px solid %2; }"
               "#left-apps-header { background: %3; border-bottom: 1px solid %2; }"
               "#left-apps-header QLabel { color: %4; }"
               "#left-dock QLabel[kitRole=\"muted\"] { color: %5; font-size: 12px; }"
               "#left-dock-tabs QToolButton { border: none; border-radius: 6px; padding: 0 4px; font-size: 12px;"
               " color: %5; background: transparent; }"
               "#left-dock-tabs QToolButton:hover { background: %6; }"
               "#left-dock-tabs QToolButton[active=\"true\"] { background: %7; color: %4; }")
        .arg(c(PaletteToken::Chrome), c(PaletteToken::Border), c(PaletteToken::Toolbar), c(PaletteToken::Text),
             c(PaletteToken::Muted), c(PaletteToken::Hover), c(PaletteToken::Bg));
}

}  // namespace

LeftDockShell::LeftDockShell(StoryWorkspace* workspace, QWidget* parent)
    : QWidget(parent), workspace_(workspace) {
    setObjectName("left-dock");
    // A QWidget subclass does not paint a style sheet background by itself; this attribute turns
    // it on.
    setAttribute(Qt::WA_StyledBackground);
    // The sheet is handed over as a function rather than a finished string, because its colours
    // are read from the palette at the time of the call.
    follow_theme_sheet(this, dock_style_sheet);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layouts_ = new QStackedWidget(this);
    layout->addWidget(layouts_);
    // The rail has to be added first: sync selects index 0 for the rail and 1 for the wide layout.
    layouts_->addWidget(build_rail());

    auto* wide = new QWidget(layouts_);
    auto* column = new QVBoxLayout(wide);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(build_tabs());
    bodies_ = new QStackedWidget(wide);
    places_ = new PlacesPage(workspace, bodies_);
    tree_ = new FolderTreeView(workspace, bodies_);
    // The pages go in by tab number, since sync_wide uses the active tab directly as the page
    // index.
    bodies_->addWidget(places_);
    bodies_->addWidget(tree_);
    bodies_->addWidget(build_apps());
    column->addWidget(bodies_, 1);
    layouts_->addWidget(wide);
}

QWidget* LeftDockShell::build_rail() {
    auto* rail = new QWidget(this);
    rail->setObjectName("left-dock-rail");
    rail->setAttribute(Qt::WA_StyledBackground);
    auto* column = new QVBoxLayout(rail);
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(4);
    column->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    // The handlers hold a guarded pointer that turns null when the workspace is destroyed, so each
    // of them tests it before use.
    const QPointer<StoryWorkspace> ws(workspace_);
    for (size_t i = 0; i < 6; ++i) {
        auto* button = new IconButton(QStringLiteral("rail-%1").arg(i), kRail[i].icon, 36, 16,
                                      PaletteToken::Muted, rail);
        button->setToolTip(qs(tovimar::tr(kRail[i].label)));
        button->on_press = [ws, i] {
            if (ws) ws->update([&](WorkspaceState& s) {
                // The target is worked out at the press, not when the rail is built, so the drive
                // entry leads to the root of whichever pane is active by then.
                const DockPanes panes = dock_panes(s);
                open_dock_place(panes, rail_target(i, panes));
            });
        };
        column->addWidget(button, 0, Qt::AlignHCenter);
    }
    return rail;
}

QWidget* LeftDockShell::build_tabs() {
    auto* strip = new QWidget(this);
    strip->setObjectName("left-dock-tabs");
    strip->setAttribute(Qt::WA_StyledBackground);
    strip->setFixedHeight(36);
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(8, 0, 8, 0);
    row->setSpacing(2);
    const QPointer<StoryWorkspace> ws(workspace_);
    const char* labels[3] = {"Places", "Tree", "Apps"};
    for (int i = 0; i < 3; ++i) {
        ElidedToolButton* button = tab_button(i, labels[i], strip);
        // Tabs switch as the button goes down, not on release. The handler only changes the model;
        // the page and the active mark follow in sync_wide.
        QObject::connect(button, &QToolButton::pressed, button, [ws, i] {
            if (ws) ws->update([i](WorkspaceState& s) { select_dock_tab(s.left_dock, static_cast<size_t>(i)); });
        });
        tab_buttons_[static_cast<size_t>(i)] = button;
        row->addWidget(button);
    }
    row->addStretch(1);
    auto* collapse = new IconButton("left-dock-collapse", StrokeIcon::panel_left, 24, 14,
                                    PaletteToken::Muted, strip);
    collapse->setToolTip(qs(tovimar::tr("Collapse side dock")));
    QObject::connect(collapse, &IconButton::clicked, collapse, [ws] {
        if (ws) ws->update([](WorkspaceState& s) { toggle_dock(s.dock_layout, DockPlacement::left); });
    });
    row->addWidget(collapse);
    return strip;
}

QWidget* LeftDockShell::build_apps() {
    auto* page = new QWidget(this);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* header = new QWidget(page);
    header->setObjectName("left-apps-header");
    header->setAttribute(Qt::WA_StyledBackground);
    header->setFixedHeight(30);
    auto* header_row = new QHBoxLayout(header);
    header_row->setContentsMargins(8, 0, 8, 0);
    auto* title = new QLabel(qs(tovimar::tr("Quick Launch")), header);
    QFont bold = title->font();
    // Integer arithmetic: 12250 / 1000 gives 12 px.
    bold.setPixelSize(14 * 875 / 1000);
    bold.setWeight(QFont::DemiBold);
    title->setFont(bold);
    header_row->addWidget(title, 1);
    const QPointer<StoryWorkspace> ws(workspace_);
    auto* add = new IconButton("left-dock-add-group", StrokeIcon::new_folder, 24, 14,
                               PaletteToken::Muted, header);
    add->setToolTip(qs(tovimar::tr("New group")));
    QObject::connect(add, &IconButton::clicked, add, [ws] {
        if (ws) ws->update([](WorkspaceState& s) { add_dock_group(s.left_dock, DockTab::Apps); });
    });
    header_row->addWidget(add);
    column->addWidget(header);

    auto* body = new QScrollArea(page);
    body->setObjectName("left-apps-body");
    body->setFrameShape(QFrame::NoFrame);
    // Lets the column grow to the height of the viewport, so that the BlankFill at its end, the
    // only item with a stretch, can take the space below the rows.
    body->setWidgetResizable(true);
    body->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* rows_column = new QWidget(body);
    auto* rows_layout = new QVBoxLayout(rows_column);
    rows_layout->setContentsMargins(0, 0, 0, 4);
    rows_layout->setSpacing(0);
    apps_rows_ = new DockRowList(workspace_, DockTab::Apps, rows_column);
    rows_layout->addWidget(apps_rows_);
    // Shares the column with the row list; sync_wide shows one or the other, depending on whether
    // the apps tree is empty.
    apps_hint_ = new QLabel(
        qs(tovimar::tr("No shortcuts yet. Select a file or folder in a pane and choose Send to Quick Launch from its menu.")),
        rows_column);
    apps_hint_->setObjectName("left-apps-hint");
    apps_hint_->setWordWrap(true);
    apps_hint_->setContentsMargins(4, 8, 4, 8);
    apps_hint_->setProperty("kitRole", "muted");
    rows_layout->addWidget(apps_hint_);
    rows_layout->addWidget(new BlankFill(ws, "left-dock-blank-fill", DockTab::Apps, rows_column), 1);
    body->setWidget(rows_column);
    column->addWidget(body, 1);
    return page;
}

// Measures the whole window, not the dock: at 899 px the rail shows, at 900 the wide layout. While
// the rail shows, sync_wide is not called and synced_revision_ stays behind, so changes made
// meanwhile are caught up when the window widens.
void LeftDockShell::sync() {
    if (!workspace_) return;
    const bool wide = !window() || window()->width() >= kDockWideFrom;
    const LeftDockModel& dock = workspace_->state().left_dock;
    // The "drives" anchor is dropped whenever the Places page is not the one on screen, be it for
    // the rail or for another tab.
    if (!wide || dock.active_tab != 0) remove_anchor("drives");
    layouts_->setCurrentIndex(wide ? 1 : 0);
    if (wide) sync_wide(dock);
}

void LeftDockShell::sync_wide(const LeftDockModel& dock) {
    const int tab = dock.active_tab;
    // The tree's root depends on the active pane, which can change without a change in the dock,
    // so it is checked before the revision test below.
    if (tab == 1) {
        const std::string root = dock_tree_root(dock_panes(workspace_->state()));
        if (root != dock.tree.root) {
            // The update ends in another refresh, which calls sync again with the new root, so
            // this pass stops here instead of drawing the old tree. It settles only because
            // set_tree_root stores the root it is given; if the two still differed, each pass
            // would start another.
            workspace_->update([root](WorkspaceState& s) {
                set_tree_root(s.left_dock.tree, root, TreeClock::now());
                notify(s.left_dock);
            });
            return;
        }
    }
    // Skips the work when neither the model nor the tab has changed. Only the shown page is
    // synced, so the others may be out of date; the index test makes a newly chosen tab sync even
    // at a known revision. synced_revision_ starts with all bits set, so the first call passes.
    if (dock.revision == synced_revision_ && bodies_->currentIndex() == tab) return;
    synced_revision_ = dock.revision;
    bodies_->setCurrentIndex(tab);
    for (int i = 0; i < 3; ++i) {
        QWidget* button = tab_buttons_[static_cast<size_t>(i)];
        button->setProperty("active", i == tab);
        // Qt does not evaluate property selectors again when a dynamic property changes; unpolish
        // and polish make the button pick up its new style.
        button->style()->unpolish(button);
        button->style()->polish(button);
    }
    if (tab == 0) places_->sync(dock);
    if (tab == 1) tree_->sync(dock.tree, dock.active_folder);
    if (tab == 2) {
        apps_rows_->sync(dock);
        apps_rows_->setVisible(!dock.apps_tree.empty());
        apps_hint_->setVisible(dock.apps_tree.empty());
    }
}

void install_left_dock_views(StoryWorkspace& workspace) {
    auto* shell = new LeftDockShell(&workspace);
    workspace.dock_area()->set_panel("left-dock", shell);
    // The shell is the context object, so the connection ends with it. Nothing is synced here: the
    // first content comes with the next refresh, which install_left_dock causes by its update
    // right after this call.
    QObject::connect(&workspace, &StoryWorkspace::refreshed, shell, [shell] { shell->sync(); });
}

}  // namespace tovimar
