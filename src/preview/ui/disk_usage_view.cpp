/*
 * Draws a scanned drive as a tree of size rows and passes clicks on to the workspace state, which
 * holds the scan itself. sync() starts a scan if there is no tree, fills the toolbar and status
 * from the state and lets sync_rows() rebuild the rows when their key has changed. While jobs run,
 * a timer calls poll(), which takes in their results and triggers a workspace update when
 * something changed. The drive list arrives separately through a callback and serves both the
 * picker's label and its menu.
 */
#include "preview/ui/disk_usage_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>

#include "data/text_format.h"
#include "data/translation.h"
#include "kit/element_builders.h"
#include "kit/icon_button.h"
#include "kit/kit_colors.h"
#include "kit/kit_theme.h"
#include "kit/qt_text.h"
#include "kit/size_text.h"
#include "kit/stroke_icon.h"
#include "kit/styled_icons.h"
#include "kit/text_lines.h"
#include "kit/theme_follow.h"
#include "kit/worker_answer.h"
#include "platform/mounts.h"
#include "platform/paths.h"
#include "preview/disk_usage.h"
#include "preview/size_tree.h"
#include "workspace/ui/story_workspace.h"

namespace tovimar {
namespace {

constexpr int kRowHeight = 27;
constexpr int kIndentPx = 14;

QString colour_of(PaletteToken token) { return palette_qcolor(token).name(QColor::HexArgb); }

QLabel* small_text(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setPixelSize(12);
    label->setFont(font);
    follow_theme_role(label, PaletteToken::Muted);
    return label;
}

// The root as the drive icon and drive list name it: trailing "/" removed ("/" stays).
std::string drive_text(const std::string& scan_root) {
    return PathRules::key(disk_scan_root_path(scan_root));
}

// One line of the tree, built from a row's values at construction and not updated afterwards;
// sync_rows() deletes the rows and makes new ones instead. The root has depth 0 and therefore
// counts as no folder here: it gets no chevron, no hand cursor and no toggle.
class ScanRow : public QWidget {
public:
    ScanRow(const ScanTreeRow& row, size_t index, bool loaded, bool expanded, QWidget* parent)
        : QWidget(parent), path_(row.path), folder_(row.is_dir && row.depth > 0) {
        setObjectName(QString::fromStdString("disk-scan-row-" + std::to_string(index)));
        // A plain QWidget paints a style sheet background only with this attribute. Together with
        // WA_Hover and the diskRow property it lets the sheet on rows_host_ colour the row under
        // the pointer.
        setAttribute(Qt::WA_StyledBackground);
        setAttribute(Qt::WA_Hover);
        setProperty("diskRow", true);
        setFixedHeight(kRowHeight);
        auto* line = new QHBoxLayout(this);
        line->setContentsMargins(4, 0, 4, 0);
        line->setSpacing(4);
        if (row.depth > 0) {
            // The root's children start at the left edge and each deeper level moves 14 px right:
            // depth 1 gives 0 px, depth 3 gives 28 px.
            line->addSpacing((row.depth - 1) * kIndentPx);
            auto* box = new QLabel(this);
            box->setObjectName("disk-scan-chevron");
            box->setFixedSize(16, 16);
            box->setAlignment(Qt::AlignCenter);
            // A file keeps the empty 16 px box, so its icon lines up with those of the folders
            // beside it.
            if (row.is_dir) {
                box->setPixmap(stroke_icon(expanded ? StrokeIcon::chevron_down
                                                    : StrokeIcon::chevron_right,
                                           12, palette_qcolor(PaletteToken::Muted)));
            }
            line->addWidget(box);
        }
        auto* icon = new QLabel(this);
        icon->setPixmap(path_icon_pixmap(row.path, row.is_dir, nullptr, 16));
        line->addWidget(icon);
        auto* name = new CutLine(qs(row.name), font().family(), QFontInfo(font()).pixelSize(),
                                 PaletteToken::Text, this);
        name->setObjectName("disk-scan-name");
        line->addWidget(name, 1);
        auto* size = new QWidget(this);
        size->setObjectName("disk-scan-size");
        // The fixed widths here and on the share label keep both columns aligned from row to row,
        // whatever the length of the numbers. The name takes the remaining width.
        size->setFixedWidth(72);
        auto* size_line = new QHBoxLayout(size);
        size_line->setContentsMargins(0, 0, 0, 0);
        size_line->addStretch(1);
        QFont size_font = font();
        size_font.setFamily(kit_mono_family);
        size_font.setPixelSize(12);
        size_line->addWidget(size_text_element(loaded ? qs(format_size(row.size)) : QString(),
                                               size_font, PaletteToken::Muted, size));
        line->addWidget(size);
        QString share;
        if (loaded) {
            // The share is of the parent's size, so 300 bytes in a parent of 1200 show "25%". The
            // lower bound of 1 prevents a division by zero for an empty parent. Until the scan is
            // loaded, both size and share stay blank.
            const double percent = static_cast<double>(row.size) /
                                   static_cast<double>(std::max<uint64_t>(row.parent_size, 1)) *
                                   100.0;
            share = QString::asprintf("%.0f%%", percent);
        }
        auto* share_label = small_text(share, this);
        share_label->setObjectName("disk-scan-share");
        share_label->setFixedWidth(40);
        share_label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        line->addWidget(share_label);
        if (loaded && row.apparent != 0) {
            setToolTip(qs(tovimar::tr_named("Apparent size: {size}",
                                            {{"size", format_size(row.apparent)}})));
        }
        if (folder_) setCursor(Qt::PointingHandCursor);
    }

    std::function<void(const std::string&)> on_toggle;

protected:
    void mousePressEvent(QMouseEvent* event) override {
        // Other buttons, files and the root return without accepting the event, so it can go on to
        // the parent widget.
        if (event->button() != Qt::LeftButton || !folder_ || !on_toggle) return;
        event->accept();
        on_toggle(path_);
    }

private:
    std::string path_;
    bool folder_;
};

}  // namespace

DiskUsageView::DiskUsageView(StoryWorkspace* workspace, QWidget* parent)
    : QWidget(parent), workspace_(workspace) {
    setObjectName("right-disk-body");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* toolbar = new QWidget(this);
    toolbar->setObjectName("disk-scan-toolbar");
    toolbar->setFixedHeight(36);
    auto* row = new QHBoxLayout(toolbar);
    row->setContentsMargins(4, 0, 4, 0);
    row->setSpacing(2);
    auto* chrome = new QWidget(toolbar);
    chrome->setObjectName("disk-scan-drive-chrome");
    chrome->setAttribute(Qt::WA_StyledBackground);
    chrome->setFixedHeight(26);
    // The sheet is given as a function that looks the colours up when it is called, so a theme
    // change can produce a new sheet. A finished string would keep the colours of the theme active
    // at construction.
    follow_theme_sheet(chrome, [=] {
        return QStringLiteral(
                   "#disk-scan-drive-chrome { background: %1; border: 1px "
                   "solid %2; border-radius: 4px; }")
            .arg(colour_of(PaletteToken::Chrome), colour_of(PaletteToken::Border));
    });
    auto* chrome_row = new QHBoxLayout(chrome);
    // The 1 px margin leaves room for the border: 26 px of frame minus 2 px is exactly the
    // button's 24 px.
    chrome_row->setContentsMargins(1, 1, 1, 1);
    pick_ = new QPushButton(chrome);
    pick_->setObjectName("disk-scan-drive-pick");
    pick_->setFixedHeight(24);
    pick_->setFlat(true);
    follow_theme_sheet(pick_, [=] {
        return QStringLiteral(
                   "#disk-scan-drive-pick { background: %1; color: %2; border: "
                   "none; border-radius: 3px; padding: 0 8px; }"
                   "#disk-scan-drive-pick:hover, #disk-scan-drive-pick:pressed "
                   "{ background: %3; }")
            .arg(colour_of(PaletteToken::Bg), colour_of(PaletteToken::Text),
                 colour_of(PaletteToken::Hover));
    });
    auto* pick_row = new QHBoxLayout(pick_);
    pick_row->setContentsMargins(8, 0, 8, 0);
    pick_row->setSpacing(6);
    pick_icon_ = new QLabel(pick_);
    // A long volume name ends in "…" where the narrow dock cuts it.
    pick_label_ = new CutLine(QString(), pick_->font().family(), 12, PaletteToken::Text, pick_);
    pick_label_->setObjectName("disk-scan-drive-label");
    auto* chevron = new QLabel(pick_);
    show_stroke_icon(chevron, StrokeIcon::chevron_down, 12, PaletteToken::Muted);
    pick_row->addWidget(pick_icon_);
    pick_row->addWidget(pick_label_, 1);
    pick_row->addWidget(chevron);
    chrome_row->addWidget(pick_);
    row->addWidget(chrome, 1);
    start_ = new IconButton("disk-scan-start", StrokeIcon::magnifier, 28, 16, PaletteToken::Muted,
                            toolbar);
    start_->setFixedSize(28, 26);
    start_->setCursor(Qt::PointingHandCursor);
    row->addWidget(start_);
    column->addWidget(toolbar);

    progress_ = small_text(QString(), this);
    progress_->setObjectName("disk-scan-progress");
    progress_->setContentsMargins(8, 0, 8, 4);
    column->addWidget(progress_);

    scroll_ = new QScrollArea(this);
    scroll_->setObjectName("disk-scan-tree");
    // The rows take the width of the viewport and there is no sideways scrolling, so a long name
    // has to be cut within its row.
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    rows_host_ = new QWidget(scroll_);
    rows_host_->setObjectName("disk-scan-rows");
    rows_host_->setAttribute(Qt::WA_StyledBackground);
    follow_theme_sheet(rows_host_, [=] {
        return QStringLiteral(
                   "#disk-scan-rows { background: %1; }"
                   "QWidget[diskRow=\"true\"]:hover { background: %2; }")
            .arg(colour_of(PaletteToken::Bg), colour_of(PaletteToken::Hover));
    });
    rows_layout_ = new QVBoxLayout(rows_host_);
    rows_layout_->setContentsMargins(0, 0, 0, 0);
    rows_layout_->setSpacing(0);
    // This stretch keeps a short tree at the top. It must stay the last item of the layout:
    // sync_rows() clears the rows until one item is left and inserts the new ones before it.
    rows_layout_->addStretch(1);
    scroll_->setWidget(rows_host_);
    column->addWidget(scroll_, 1);

    poll_ = new QTimer(this);
    poll_->setInterval(kDiskScanPollMs);
    connect(poll_, &QTimer::timeout, this, &DiskUsageView::poll);

    connect(pick_, &QPushButton::clicked, this, &DiskUsageView::open_drive_menu);
    // The first drive list is needed only for the label, which shows the bare path until the list
    // is there.
    read_then_answer<std::vector<VolumeEntry>>(
        this, "disk-drives", [] { return list_volumes(); },
        [this](std::vector<VolumeEntry> volumes) {
            volumes_ = std::move(volumes);
            // sync() can start a scan, so a list that arrives while the view is hidden is only
            // stored.
            if (isVisible()) sync();
        });
    start_->on_press = [this] {
        if (workspace_) {
            workspace_->update([](WorkspaceState& s) { press_disk_scan_start(s.preview_panel); });
        }
    };
}

// Can be called repeatedly: a scan is started only when no tree exists, and unchanged rows are
// left alone.
void DiskUsageView::sync() {
    if (!workspace_) return;
    workspace_->update_local([](WorkspaceState& s) {
        if (!disk_usage_state(s.preview_panel).scan_tree) start_disk_usage_scan(s.preview_panel);
    });
    // The pointer is used without a check. It relies on the update just above, which has asked for
    // the disk usage state of the same panel.
    const DiskUsageState& state = *find_disk_usage_state(workspace_->state().preview_panel);
    // The timer is started here and stopped in poll(), so it does not tick while no jobs are
    // running.
    if (disk_usage_jobs_running(workspace_->state().preview_panel)) poll_->start();

    const std::string drive = drive_text(state.scan_root);
    pick_icon_->setPixmap(path_icon_pixmap(drive, true, nullptr, 16));
    // The path itself is the label unless a volume has exactly this root. The comparison needs the
    // form drive_text() gives, without a trailing "/".
    std::string label = drive;
    for (const VolumeEntry& volume : volumes_) {
        if (volume.root == drive) label = volume.display;
    }
    pick_label_->setText(qs(label));
    pick_label_->setToolTip(qs(label));

    start_->setToolTip(trq(state.scan_running ? "cancel" : "scan sizes"));
    start_->set_icon_colour(state.scan_running ? PaletteToken::Text : PaletteToken::Muted);
    // While a scan runs the button looks pressed. The empty sheet afterwards removes that
    // background again.
    start_->setStyleSheet(state.scan_running
                              ? QStringLiteral("#disk-scan-start { background: %1; border-radius: "
                                               "4px; }")
                                    .arg(colour_of(PaletteToken::Hover))
                              : QString());

    // The order decides which text wins: a running scan hides any earlier message, and a message
    // hides the finished time. If none applies, for example when the elapsed time is 0, the line
    // is hidden and takes no space.
    std::string status;
    if (state.scan_running) {
        status = tovimar::tr("Scanning...");
    } else if (!state.scan_status.empty()) {
        status = state.scan_status;
    } else if (state.scan_loaded && state.scan_elapsed_ms != 0) {
        status = tovimar::tr_positional("done · {}", {format_duration_ms(state.scan_elapsed_ms)});
    }
    progress_->setText(qs(status));
    progress_->setVisible(!status.empty());
    sync_rows(state);
}

// Works out the root's size and share, then rebuilds the rows if anything they show has changed.
// Without a tree it leaves the existing rows in place.
void DiskUsageView::sync_rows(const DiskUsageState& state) {
    if (!state.scan_tree) return;
    const DiskScanTree& tree = *state.scan_tree;
    const std::optional<DiskSpace> space = disk_free_space_cached(drive_text(state.scan_root));
    uint64_t used = 0;
    // The test before the subtraction keeps the unsigned result from wrapping when free is not
    // below total. The result is then 0, which counts below as unknown.
    if (space) used = space->total > space->free ? space->total - space->free : 0;
    uint64_t tree_total = tree.size;
    if (!tree.children.empty()) {
        uint64_t sum = 0;
        for (const auto& child : tree.children) sum += child.size;
        // The larger of the tree's own size and the sum of its children is used. With a size of 0
        // and children of 30 and 50 the total is 80.
        tree_total = std::max(tree_total, sum);
    }
    // The root shows the drive's used space where it is known, otherwise the scanned total. With
    // 1000 in total and 400 free it shows 600 and a share of 60%. Without drive figures, a scanned
    // total of 80 is measured against itself and shows 100%.
    const uint64_t root_size = used != 0 ? used : tree_total;
    const uint64_t root_base =
        space && space->total != 0 ? space->total : std::max<uint64_t>(tree_total, 1);

    // Every value that affects the rows has to be part of this key, or a change to it would not be
    // drawn. The expanded paths are separated by a zero byte, which cannot occur in a path, so
    // different sets of paths cannot run together into the same key.
    std::string key = std::to_string(state.tree_version) + '|' + std::to_string(root_size) + '|' +
                      std::to_string(root_base) + '|' + (state.scan_loaded ? "1" : "0");
    for (const std::string& path : state.scan_view) key += '\0' + path;
    // Without this return each sync would destroy and recreate all row widgets, even when only the
    // status text had changed.
    if (key == rows_key_) return;
    rows_key_ = std::move(key);

    std::vector<ScanTreeRow> rows;
    rows.push_back({tree.path, std::string(tree.name), root_size, true, 0, root_base});
    for (const auto& child : tree.children) {
        // Top-level entries are measured against the size shown for the root, not against the
        // drive's capacity: with a root of 600, an entry of 150 shows 25%.
        flatten_scan_tree(child, scan_child_path(tree.path, child), 1,
                          std::max<uint64_t>(root_size, 1), state.scan_view, rows);
    }
    // takeAt() hands the item over to the caller, and deleting a layout item does not delete its
    // widget, so both are deleted. The loop ends when only the stretch is left.
    while (rows_layout_->count() > 1) {
        QLayoutItem* item = rows_layout_->takeAt(0);
        delete item->widget();
        delete item;
    }
    // The rows' callbacks hold a guarded pointer, which becomes null if the workspace is destroyed
    // before the rows are.
    QPointer<StoryWorkspace> workspace = workspace_;
    for (size_t i = 0; i < rows.size(); ++i) {
        // The set of expanded folders is searched by the path's key, so the raw row path must be
        // converted first.
        const bool expanded = state.scan_view.count(PathRules::key(rows[i].path)) > 0;
        auto* row = new ScanRow(rows[i], i, state.scan_loaded, expanded, rows_host_);
        row->on_toggle = [workspace](const std::string& path) {
            if (!workspace) return;
            workspace->update(
                [&](WorkspaceState& s) { toggle_disk_scan_row(s.preview_panel, path); });
        };
        rows_layout_->insertWidget(static_cast<int>(i), row);
    }
}

// Takes in the results of the jobs at each tick. Both flags are read in the same update, so a last
// result is still reported in the tick that stops the timer.
void DiskUsageView::poll() {
    if (!workspace_) return;
    bool changed = false;
    bool running = false;
    workspace_->update_local([&](WorkspaceState& s) {
        changed = poll_disk_usage_jobs(s.preview_panel);
        running = disk_usage_jobs_running(s.preview_panel);
    });
    if (!running) poll_->stop();
    // The results were already stored by the call above, so this update has nothing to alter
    // itself. It is made only after a poll that reported a change.
    if (changed) workspace_->update([](WorkspaceState&) {});
}

// Reads the drives again at each click, so one mounted since the last reading is listed. The menu
// opens when the answer arrives.
void DiskUsageView::open_drive_menu() {
    read_then_answer<std::vector<VolumeEntry>>(
        this, "disk-drives", [] { return list_volumes(); },
        [this](std::vector<VolumeEntry> volumes) { show_drive_menu(std::move(volumes)); });
}

void DiskUsageView::show_drive_menu(std::vector<VolumeEntry> volumes) {
    // Kept beyond the menu, because sync() looks up the label of the chosen drive here.
    volumes_ = std::move(volumes);
    auto* menu = new QMenu(this);
    menu->setObjectName("disk-scan-drive-menu");
    // popup() returns at once, so the menu has to outlive this method; it deletes itself when it
    // closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const VolumeEntry& volume : volumes_) {
        QAction* item = menu->addAction(QIcon(path_icon_pixmap(volume.root, true, nullptr, 16)),
                                        qs(volume.display));
        item->setObjectName(qs("disk-scan-drive-" + volume.root));
        // The root is copied into the handler, since volumes_ may be replaced while the menu is
        // still open.
        connect(item, &QAction::triggered, this, [this, root = volume.root] {
            if (!workspace_) return;
            workspace_->update(
                [&](WorkspaceState& s) { choose_disk_scan_root(s.preview_panel, root); });
        });
    }
    menu->popup(pick_->mapToGlobal(QPoint(0, pick_->height())));
}

}  // namespace tovimar
