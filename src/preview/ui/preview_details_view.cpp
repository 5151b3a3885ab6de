/*
 * Shows the facts of the panel's target item below the preview, with buttons that act on it. sync
 * is the entry point: entries of remote and archive panes get their facts from listing rows
 * already in memory, while other paths are read by a worker job and arrive later. detail_path_
 * names the item wanted and shown_ holds the facts last laid out, so a late answer for another
 * path can be dropped. The resizer, Open and Quick look change workspace state instead of widgets,
 * and sync reads the resulting height and target back from that state.
 */
#include "preview/ui/preview_details_view.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

#include "data/translation.h"
#include "kit/element_builders.h"
#include "kit/kit_colors.h"
#include "kit/kit_theme.h"
#include "kit/preview_property_row.h"
#include "kit/qt_text.h"
#include "kit/stroke_icon.h"
#include "kit/styled_icons.h"
#include "kit/text_lines.h"
#include "kit/theme_follow.h"
#include "ops/ui/properties_dialog.h"
#include "pane/pane_navigation.h"
#include "platform/paths.h"
#include "preview/ui/preview_jobs.h"
#include "workspace/ui/story_workspace.h"

namespace tovimar {
namespace {

// The 5 px strip whose drag sets the details height. The press grabs the pointer, so the drag
// also ends on a release outside the panel.
class DetailsResizer : public QWidget {
public:
    DetailsResizer(QPointer<StoryWorkspace> workspace, QWidget* parent)
        : QWidget(parent), workspace_(std::move(workspace)) {
        setObjectName("details-resizer");
        setFixedHeight(5);
        setCursor(Qt::SizeVerCursor);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton || !workspace_) return;
        // Global coordinates are needed because the strip itself moves as the details height
        // changes; a y relative to the strip would shift under a still pointer.
        const float y = static_cast<float>(event->globalPosition().y());
        workspace_->update([y](WorkspaceState& s) { begin_details_drag(s.preview_panel, y); });
        event->accept();
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        // Moves arrive here only while a button is held, as mouse tracking is off. The state check
        // then ignores holds that did not begin a drag, such as one with the right button.
        if (!workspace_ || !workspace_->state().preview_panel.details_drag) return;
        const float y = static_cast<float>(event->globalPosition().y());
        workspace_->update([y](WorkspaceState& s) { drag_details_to(s.preview_panel, y); });
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton || !workspace_) return;
        workspace_->update([](WorkspaceState& s) { end_details_drag(s.preview_panel); });
    }

private:
    QPointer<StoryWorkspace> workspace_;
};

QLabel* small_label(const QString& text, PaletteToken colour, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setPixelSize(12);
    label->setFont(font);
    follow_theme_role(label, colour);
    return label;
}

// The facts of the followed pane's cursor entry in a remote or archive pane; none elsewhere.
std::optional<FileDetails> entry_details(const MidColumnPanel& pane) {
    // Without a cursor there is nothing to look up, and sync goes on to its path-based route.
    if (!pane.select.cursor) return std::nullopt;
    const PaneItemRef& cursor = *pane.select.cursor;
    if (const auto* remote = std::get_if<RemoteFolderSource>(&pane.location.source)) {
        const auto& rows = pane.listing.remote_rows;
        const auto it = std::find_if(rows.begin(), rows.end(),
                                     [&](const RemoteEntry& r) { return r.path == cursor.path; });
        // The cursor may name an entry that is not among the listed rows. Null is passed then,
        // leaving the target, the path and the folder flag as the only facts at hand.
        return remote_file_details(remote->target, cursor.path, cursor.is_dir,
                                   it == rows.end() ? nullptr : &*it);
    }
    if (const auto* archive = std::get_if<ArchiveFolderSource>(&pane.location.source)) {
        const auto& rows = pane.listing.archive_rows;
        const auto it = std::find_if(rows.begin(), rows.end(), [&](const ArchiveListingRow& r) {
            return r.inner_path == cursor.path;
        });
        return archive_file_details(archive->archive, cursor.path, cursor.is_dir,
                                    it == rows.end() ? nullptr : &*it);
    }
    return std::nullopt;
}

}  // namespace

PreviewDetailsView::PreviewDetailsView(StoryWorkspace* workspace, QWidget* parent)
    : QWidget(parent), workspace_(workspace) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    // The strip sits outside section_, so its 5 px come on top of the details height set in sync.
    resizer_ = new DetailsResizer(workspace_, this);
    outer->addWidget(resizer_);

    section_ = new QWidget(this);
    section_->setObjectName("preview-details");
    section_->setAttribute(Qt::WA_StyledBackground);
    // The sheet is passed as a function, so the border colour is looked up when the function runs
    // and is not frozen at construction.
    follow_theme_sheet(section_, [=] {
        return QStringLiteral("#preview-details { border-top: 1px solid %1; }")
            .arg(palette_qcolor(PaletteToken::Border).name());
    });
    auto* column = new QVBoxLayout(section_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* heading = new QHBoxLayout;
    heading->setContentsMargins(8, 4, 8, 4);
    heading->addWidget(small_label(qs(tovimar::tr("Details")), PaletteToken::Text, section_));
    heading->addStretch(1);
    properties_ = new QPushButton(qs(tovimar::tr("Properties")), section_);
    properties_->setObjectName("preview-details-props");
    properties_->setProperty("kitRole", "kit-button");
    // Without a focus policy the button cannot take keyboard focus on a click, so focus stays
    // where the user was working.
    properties_->setFocusPolicy(Qt::NoFocus);
    heading->addWidget(properties_);
    column->addLayout(heading);
    none_ = small_label(qs(tovimar::tr("No file selected")), PaletteToken::Muted, section_);
    none_->setContentsMargins(8, 0, 8, 0);
    column->addWidget(none_);

    name_row_ = new QWidget(section_);
    auto* name_layout = new QHBoxLayout(name_row_);
    name_layout->setContentsMargins(8, 0, 8, 4);
    name_layout->setSpacing(8);
    name_icon_ = new QLabel(name_row_);
    name_ = new CutLine(QString(), name_row_->font().family(),
                        QFontInfo(name_row_->font()).pixelSize(), PaletteToken::Text, name_row_);
    name_layout->addWidget(name_icon_);
    name_layout->addWidget(name_, 1);
    column->addWidget(name_row_);

    auto* scroll = new QScrollArea(section_);
    scroll->setObjectName("preview-details-rows");
    scroll->setProperty("kitRole", "card-box");
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Created without a parent because setWidget below hands ownership to the scroll area.
    rows_ = new QWidget;
    rows_layout_ = new QVBoxLayout(rows_);
    rows_layout_->setContentsMargins(8, 0, 8, 4);
    rows_layout_->setSpacing(0);
    // The scroll area stretches rows_ to its own height; top alignment keeps a short list together
    // instead of spreading the rows over that space.
    rows_layout_->setAlignment(Qt::AlignTop);
    scroll->setWidget(rows_);
    column->addWidget(scroll, 1);
    outer->addWidget(section_);

    auto* actions = new QWidget(this);
    auto* action_row = new QHBoxLayout(actions);
    action_row->setContentsMargins(12, 8, 12, 12);
    action_row->setSpacing(6);
    open_ = new QPushButton(qs(tovimar::tr("Open")), actions);
    open_->setObjectName("pv-act-open");
    open_->setProperty("kitRole", "kit-button");
    open_->setFocusPolicy(Qt::NoFocus);
    show_stroke_icon(open_, StrokeIcon::open_external, 14, PaletteToken::Text);
    quick_look_ = new QPushButton(qs(tovimar::tr("Quick look")), actions);
    quick_look_->setObjectName("pv-act-ql");
    quick_look_->setProperty("kitRole", "kit-button");
    quick_look_->setFocusPolicy(Qt::NoFocus);
    show_stroke_icon(quick_look_, StrokeIcon::eye, 14, PaletteToken::Text);
    action_row->addWidget(open_, 1);
    action_row->addWidget(quick_look_, 1);
    outer->addWidget(actions);

    connect(properties_, &QPushButton::clicked, this, [this] {
        // The dialog gets the path whose facts are wanted, and nothing happens when no item is
        // selected.
        if (detail_path_) show_properties_dialog(*detail_path_, window());
    });
    connect(open_, &QPushButton::clicked, this, [this] {
        if (!workspace_ || !detail_path_) return;
        const bool is_folder = shown_ && shown_->is_folder;
        // The path is copied into the lambda, so a sync that replaces detail_path_ during the
        // update cannot change what is opened. With no target pane the click does nothing.
        workspace_->update([path = *detail_path_, is_folder](WorkspaceState& s) {
            if (auto pane = preview_target_pane(s.preview_panel)) {
                open_pane_entry(*pane, path, is_folder);
            }
        });
    });
    connect(quick_look_, &QPushButton::clicked, this, [this] {
        if (!workspace_ || !detail_path_) return;
        // No path is passed on: detail_path_ only decides whether a request is made at all.
        workspace_->update([](WorkspaceState& s) { s.pane_selection->request_quick_look(); });
    });
}

// Brings the section in line with the state and may be called repeatedly; it starts a read only
// when the wanted path or the shown facts call for one.
void PreviewDetailsView::sync(const WorkspaceState& state) {
    const PreviewPanel& panel = state.preview_panel;
    section_->setFixedHeight(static_cast<int>(panel.details_height));
    const std::optional<std::string> path = preview_target_path(panel);
    const auto pane = preview_target_pane(panel);
    // False as well when there is no target pane, which is why the tests below check `pane`
    // separately.
    const bool local_pane = pane && is_local_source(pane->location.source);
    open_->setEnabled(path.has_value());
    quick_look_->setEnabled(path.has_value());
    // Properties needs a path and one of three situations: no target pane, a local pane or a pane
    // of search results. In a remote or archive pane it is hidden even though Open and Quick look
    // stay enabled.
    properties_->setVisible(path.has_value() &&
                            (!pane || local_pane ||
                             std::holds_alternative<SearchResultsSource>(pane->location.source)));

    // Runs on each sync because the listing row may have changed under the same path. When no
    // facts come back, control falls through to the worker route.
    if (pane && !local_pane) {
        if (auto details = entry_details(*pane)) {
            // Set before show_details, which takes the name and icon from it. It also makes a
            // pending worker answer for a different path fail its comparison.
            detail_path_ = path;
            show_details(details);
            return;
        }
    }
    // An unchanged path with facts on display, or still no path, ends here without starting a job.
    if (path == detail_path_ && (shown_ || !path)) return;
    detail_path_ = path;
    if (!path) {
        show_details(std::nullopt);
        return;
    }
    QPointer<PreviewDetailsView> self(this);
    // The job works on its own copy of the path, since detail_path_ belongs to the UI thread and
    // may change meanwhile. The rows on display stay until the answer arrives.
    run_preview_job<FileDetails>(
        this, [p = *path] { return local_file_details(p); },
        [self, p = *path](FileDetails details) {
            // The selection may have moved on during the read. If the user goes from a.txt to
            // b.txt, the answer for a.txt no longer matches and is discarded.
            if (self && self->detail_path_ == p) self->show_details(details);
        });
}

// Replaces the name line and the rows with the given facts, or shows the empty message when there
// are none.
void PreviewDetailsView::show_details(const std::optional<FileDetails>& details) {
    // Remote and archive entries come through here at each sync, and equal facts must not rebuild
    // their rows every time. An empty value passes on, as it only clears.
    if (shown_ == details && details) return;
    shown_ = details;
    none_->setVisible(!details);
    name_row_->setVisible(details.has_value());
    // takeAt removes the layout item but deletes neither it nor its widget, so both are freed
    // here. It returns null once the layout is empty, which ends the loop.
    while (QLayoutItem* item = rows_layout_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (!details || !detail_path_) return;
    const std::string name = PathRules::last_component(*detail_path_);
    // A path with no last component gives an empty name and is shown whole.
    name_->setText(qs(name.empty() ? *detail_path_ : name));
    name_icon_->setPixmap(path_icon_pixmap(*detail_path_, details->is_folder, nullptr, 16));
    const int rem = fontInfo().pixelSize();
    for (const DetailsRow& fact : details_rows(*details)) {
        rows_layout_->addWidget(preview_property_row(
            qs(fact.label), qs(fact.value), PaletteToken::Muted, kit_mono_family, rem, rows_));
    }
}

}  // namespace tovimar
