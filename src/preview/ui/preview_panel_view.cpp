/*
 * Keeps the preview panel's header, body and details in step with the workspace state. The
 * workspace's refreshed signal drives sync, which resolves the current target, updates the header
 * and then fills either the disk usage view or the body and details. Folders and files are built
 * by worker jobs whose answers count only while job_key_ still equals the key they started with.
 * shown_key_ names what the body displays, so repeated syncs do not rebuild it. Finished file
 * content is kept in content_, which lets text pages turn without another read.
 */
#include "preview/ui/preview_panel_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include "data/translation.h"
#include "kit/dock_area.h"
#include "kit/element_builders.h"
#include "kit/icon_button.h"
#include "kit/kit_colors.h"
#include "kit/qt_text.h"
#include "kit/text_lines.h"
#include "kit/theme_follow.h"
#include "platform/fs.h"
#include "preview/preview_body_text.h"
#include "preview/ui/disk_usage_view.h"
#include "preview/ui/preview_body_view.h"
#include "preview/ui/preview_details_view.h"
#include "preview/ui/preview_jobs.h"
#include "workspace/ui/story_workspace.h"

namespace tovimar {
namespace {

// The steps this item's counters stand for: a PDF page or a video second; texts page locally.
std::string step_variant(PreviewKind kind, const PreviewPanel& panel) {
    // This becomes part of the job key, so stepping a PDF from page 2 to 3 starts a new render.
    // Text gives an empty string, so turning its pages leaves the key unchanged and the file is
    // not read again.
    if (kind == PreviewKind::Pdf) return std::to_string(panel.page);
    if (kind == PreviewKind::Media) return std::to_string(panel.frame_secs);
    return {};
}

// Every kind but PDF gets the time label. It is also part of the shown key, so a page count that
// grows from 1 to 5 redraws the card as "page 1/5".
std::string step_label(PreviewKind kind, const PreviewPanel& panel) {
    if (kind == PreviewKind::Pdf) {
        return tr_named("page {page}/{pages}", {{"page", std::to_string(panel.page)},
                                                {"pages", std::to_string(panel.page_count)}});
    }
    return tr_named("time {secs}s", {{"secs", std::to_string(panel.frame_secs)}});
}

// The zero byte after each part keeps the borders between parts distinct: "ab" with "c" and "a"
// with "bc" would otherwise give the same key.
std::string joined_key(std::initializer_list<std::string_view> parts) {
    std::string key;
    for (std::string_view part : parts) {
        key += part;
        key += '\0';
    }
    return key;
}

}  // namespace

PreviewPanelView::PreviewPanelView(StoryWorkspace* workspace, QWidget* parent)
    : QWidget(parent), workspace_(workspace) {
    setObjectName("preview-panel");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* head = new QWidget(this);
    head->setObjectName("pv-head");
    head->setFixedHeight(36);
    auto* row = new QHBoxLayout(head);
    row->setContentsMargins(12, 0, 6, 0);
    row->setSpacing(6);
    icon_ = new QLabel(head);
    title_ = new CutLine(QString(), head->font().family(), 13, PaletteToken::Text, head);
    title_->setObjectName("pv-title");
    QFont title_font = title_->font();
    title_font.setWeight(QFont::DemiBold);
    title_->setFont(title_font);
    pin_ = new IconButton("pv-pin", StrokeIcon::pin, 24, 14, PaletteToken::Muted, head);
    auto* close = new IconButton("pv-close", StrokeIcon::cross, 24, 14, PaletteToken::Muted, head);
    close->setToolTip(qs(tovimar::tr("Close")));
    row->addWidget(icon_);
    row->addWidget(title_, 1);
    row->addWidget(pin_);
    row->addWidget(close);
    column->addWidget(head);

    body_ = new QWidget(this);
    body_->setObjectName("pv-body");
    body_layout_ = new QVBoxLayout(body_);
    body_layout_->setContentsMargins(8, 8, 8, 8);
    column->addWidget(body_, 1);
    // Takes the same stretch as the body because the two share one place; sync shows one of them
    // at a time.
    disk_ = new DiskUsageView(workspace, this);
    disk_->hide();
    column->addWidget(disk_, 1);
    details_ = new PreviewDetailsView(workspace, this);
    column->addWidget(details_);

    // Created stopped. sync starts it while fetches are running, and poll_fetches stops it again.
    fetch_poll_ = new QTimer(this);
    fetch_poll_->setInterval(kPreviewFetchPollMs);
    connect(fetch_poll_, &QTimer::timeout, this, &PreviewPanelView::poll_fetches);

    pin_->on_press = [this] {
        if (workspace_)
            workspace_->update([](WorkspaceState& s) { toggle_preview_pin(s.preview_panel); });
    };
    close->on_press = [this] {
        // Closing is only requested through the state here; the view does not hide itself.
        if (workspace_)
            workspace_->update([](WorkspaceState& s) { s.pane_selection->request_right_dock(); });
    };
}

void PreviewPanelView::sync() {
    // A hidden panel does no work, so no file is read or rendered for it. It catches up at the
    // first sync after it becomes visible.
    if (!workspace_ || !isVisible()) return;
    PreviewTarget target;
    // The call is given the mutable panel, so it runs inside update_local and its answer is copied
    // out. The running lists are looked at only afterwards, so a fetch begun by this call would be
    // seen.
    workspace_->update_local(
        [&](WorkspaceState& s) { target = preview_location_notice(s.preview_panel); });
    const PreviewPanel& panel = workspace_->state().preview_panel;
    if (!panel.archive_fetches.running.empty() || !panel.remote_fetches.running.empty()) {
        fetch_poll_->start();
    }
    const WorkspaceState& state = workspace_->state();
    sync_header(state, target);
    const bool disk_mode = panel.mode == PreviewMode::DiskUsage;
    body_->setVisible(!disk_mode);
    details_->setVisible(!disk_mode);
    disk_->setVisible(disk_mode);
    if (disk_mode) {
        // Must follow sync_header, which has just set the title from the path. Returning here
        // keeps disk usage mode from starting body or details jobs.
        title_->setText(qs(tovimar::tr("Disk usage")));
        disk_->sync();
        return;
    }
    sync_body(state, target);
    details_->sync(state);
}

// Collects finished archive and remote fetches on the UI thread, at the timer's interval.
void PreviewPanelView::poll_fetches() {
    if (!workspace_) return;
    bool changed = false;
    bool running = false;
    workspace_->update_local([&](WorkspaceState& s) {
        changed = poll_preview_panel_fetches(s.preview_panel);
        running = !s.preview_panel.archive_fetches.running.empty() ||
                  !s.preview_panel.remote_fetches.running.empty();
    });
    // Both lists must be empty before polling ends, as one timer serves archive and remote
    // fetches.
    if (!running) fetch_poll_->stop();
    // The lambda changes nothing, since the new state was stored above. The call is made for what
    // an update sets off, and only when a poll changed something.
    if (changed) workspace_->update([](WorkspaceState&) {});
}

void PreviewPanelView::sync_header(const WorkspaceState& state, const PreviewTarget& target) {
    const PreviewPanel& panel = state.preview_panel;
    const std::optional<std::string> path = preview_target_path(panel);
    title_->setText(qs(preview_header_title(path).value_or(tovimar::tr("Preview"))));
    // A file target can still turn out to be a folder, so the disk is asked as well. The order of
    // the tests limits that check to file targets that have a path.
    const bool folder =
        std::holds_alternative<PreviewFolder>(target) ||
        (std::holds_alternative<PreviewFile>(target) && path && is_folder_on_disk(*path));
    icon_->setPixmap(path_icon_pixmap(path.value_or(""), folder, nullptr, 14));
    const bool pinned = panel.pinned_path.has_value();
    pin_->setToolTip(qs(pin_tooltip(pinned)));
    pin_->set_icon_colour(pinned ? PaletteToken::Accent : PaletteToken::Muted);
}

void PreviewPanelView::sync_body(const WorkspaceState& state, const PreviewTarget& target) {
    if (std::holds_alternative<PreviewNothing>(target)) {
        // An empty job key matches no pending answer, so a file that finishes late cannot replace
        // the placeholder. The notice branch clears it for the same reason.
        job_key_.clear();
        // This plain key cannot collide with a joined one, because those contain zero bytes.
        if (shown_key_ != "nothing") set_body(render_select_a_file(this), "nothing");
    } else if (const auto* notice = std::get_if<PreviewNotice>(&target)) {
        job_key_.clear();
        // Title and text are both in the key, so a notice whose wording changes is redrawn while
        // an identical one is kept.
        const std::string key = joined_key({"notice", notice->title, notice->body});
        if (shown_key_ != key) set_body(render_notice_card(*notice, this), key);
    } else if (const auto* folder = std::get_if<PreviewFolder>(&target)) {
        const std::string key = joined_key({"folder", folder->path});
        // The key holds only the path, so syncs on the same folder neither read it again nor start
        // a second job while the first is running.
        if (job_key_ == key) return;
        job_key_ = key;
        // Tells a file job still running a tool to stop, since its result is no longer wanted. The
        // folder read itself has no cancel flag.
        if (cancel_) cancel_->store(true);
        QPointer<PreviewPanelView> self(this);
        run_preview_job<FolderContents>(
            this, [path = folder->path] { return read_folder_contents(path); },
            [self, key](FolderContents contents) {
                if (self && self->job_key_ == key) {
                    self->set_body(render_contents_card(contents, self), key);
                }
            });
    } else {
        // std::get throws for any other alternative, so a new kind of target needs its own branch
        // above this one.
        const auto& file = std::get<PreviewFile>(target);
        sync_file(state, file.display, file.path);
    }
}

void PreviewPanelView::sync_file(const WorkspaceState& state, const std::string& display,
                                 const std::string& local) {
    const PreviewKind kind = preview_kind_of(display);
    // Only these kinds have a page or time counter. The reset must come before the key and the
    // request are built below, or a new item would start at the previous item's page.
    if (kind == PreviewKind::Text || kind == PreviewKind::Pdf || kind == PreviewKind::Media) {
        bool reset = false;
        workspace_->update_local(
            [&](WorkspaceState& s) { reset = reset_preview_steps(s.preview_panel, display); });
        // The page count is estimated once per reset and in a separate job, so the first page need
        // not wait for it.
        if (reset && kind == PreviewKind::Pdf) {
            QPointer<StoryWorkspace> workspace = workspace_;
            run_preview_job<uint32_t>(
                this, [local] { return estimated_pdf_page_count(local); },
                [workspace, display](uint32_t count) {
                    if (!workspace) return;
                    workspace->update([&](WorkspaceState& s) {
                        // The user may have moved to another item while the count was being worked
                        // out; its counters must not take this number.
                        if (s.preview_panel.step_key == display) {
                            // The count only grows: a stored 3 with an estimate of 7 gives 7, and
                            // a stored 7 with an estimate of 3 stays 7.
                            s.preview_panel.page_count =
                                std::max(s.preview_panel.page_count, count);
                        }
                    });
                });
        }
    }
    const PreviewPanel& panel = state.preview_panel;
    // The local path is included beside the display path, so the same item backed by a different
    // local file is read anew.
    const std::string key = joined_key({"file", display, local, step_variant(kind, panel)});
    if (job_key_ != key) {
        job_key_ = key;
        // Emptying content_ makes show_file_content return early, so the old item's content is not
        // drawn under the new key.
        content_.reset();
        content_display_ = display;
        // The values are matched by position, so their order must follow the struct's fields;
        // quick_look is left at false. Each side of the box is at least 64 px: a max_width of 20
        // gives 64, and 900 stays 900.
        PreviewContentRequest request{
            display,
            local,
            panel.page,
            panel.frame_secs,
            state.pane_selection->preview,
            QSize(std::max(64, static_cast<int>(state.pane_selection->preview.max_width)),
                  std::max(64, static_cast<int>(state.pane_selection->preview.max_height)))};
        start_job(key, std::move(request));
    }
    // Also called when the key is unchanged, because a turned text page needs a redraw but no job.
    show_file_content(state);
}

void PreviewPanelView::start_job(std::string key, PreviewContentRequest request) {
    if (cancel_) cancel_->store(true);
    // Each job gets its own flag. Resetting the old one to false could let a job that was just
    // cancelled carry on.
    cancel_ = std::make_shared<std::atomic<bool>>(false);
    QPointer<PreviewPanelView> self(this);
    run_preview_job<PreviewContent>(
        this,
        [request = std::move(request), cancel = cancel_] {
            // The lambda shares ownership of the flag, so the raw pointer stays valid for the
            // whole run even after cancel_ points to a newer one.
            return build_preview_content(request, cancel.get());
        },
        [self, key](PreviewContent content) {
            // A cancelled job still delivers an answer, so the key decides whether it counts. The
            // workspace may also have gone in the meantime.
            if (!self || self->job_key_ != key || !self->workspace_) return;
            // Kinds without steps bring no note and leave the stored one as it is.
            if (content.note) {
                self->workspace_->update_local(
                    [&](WorkspaceState& s) { s.preview_panel.note = *content.note; });
            }
            self->content_ = std::move(content);
            self->show_file_content(self->workspace_->state());
        });
}

void PreviewPanelView::show_file_content(const WorkspaceState& state) {
    if (!content_) return;  // the previous body stays until the new one arrives
    const PreviewPanel& panel = state.preview_panel;
    TextPageView text_page;
    if (content_->shape == ContentShape::text) {
        // The page actually returned is written back to the state, so the counter and the text on
        // display agree.
        const TextPage page = text_preview_page(content_->text, panel.text_page);
        workspace_->update_local([&](WorkspaceState& s) {
            s.preview_panel.text_page = page.page;
            s.preview_panel.text_page_count = page.count;
        });
        text_page = {page.text, page.page, page.count, state.pane_selection->preview.wrap};
    }
    const std::string label = step_label(content_->kind, panel);
    // The text page is added because job_key_ does not change with it: going from page 1 to 2
    // alters only this part. Other shapes keep page 1 here.
    const std::string shown = job_key_ + std::to_string(text_page.page) + '\0' + label;
    if (shown == shown_key_) return;
    StepActions steps;
    QPointer<StoryWorkspace> workspace = workspace_;
    // A PDF can go back from page 2 on, and a video from any second but 0, so page 1 has no back
    // step while second 1 still has one.
    const bool can_back =
        content_->kind == PreviewKind::Pdf ? panel.page >= 2 : panel.frame_secs != 0;
    if (can_back) {
        steps.back = [workspace] {
            if (workspace)
                workspace->update([](WorkspaceState& s) { preview_step_back(s.preview_panel); });
        };
    }
    // Only the presence of a renderer is tested here; this function sets no upper limit on pages
    // or seconds.
    if (content_->tool_found) {
        steps.forward = [workspace] {
            if (workspace)
                workspace->update([](WorkspaceState& s) { preview_step_forward(s.preview_panel); });
        };
    }
    set_body(render_file_preview(content_display_, *content_, text_page, label, steps, this),
             shown);
}

void PreviewPanelView::set_body(QWidget* widget, std::string shown_key) {
    // Deletion is deferred because the replacement could happen while a button inside the old body
    // is still handling its click.
    if (body_child_) body_child_->deleteLater();
    body_child_ = widget;
    body_layout_->addWidget(widget, 1);
    shown_key_ = std::move(shown_key);
}

// Creates the view, marks the panel as docked and hands the view to the dock area. It does not
// sync the view itself; the first fill comes with a refreshed signal.
void install_preview_panel(StoryWorkspace& workspace) {
    auto* view = new PreviewPanelView(&workspace);
    workspace.update_local([](WorkspaceState& s) { s.preview_panel.docked = true; });
    workspace.dock_area()->set_panel("preview", view);
    // With the view as receiver, Qt drops the connection when either side is destroyed.
    QObject::connect(&workspace, &StoryWorkspace::refreshed, view, &PreviewPanelView::sync);
}

}  // namespace tovimar
