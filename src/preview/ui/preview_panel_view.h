#pragma once
// The right dock's "preview" panel: the header "pv-head" with the pin and close buttons, the
// body that previews the followed pane's cursor item, the details table and the Open and Quick
// look actions. It resolves its item on every sync; everything that reads the disk, runs a tool
// or decodes a picture runs on the preview worker, and a result for an item no longer shown is
// dropped (its tool run is cancelled).

#include <QPointer>
#include <QWidget>
#include <atomic>
#include <memory>
#include <optional>
#include <string>

#include "preview/preview_panel.h"
#include "preview/ui/preview_content.h"

class QLabel;
class QTimer;
class QVBoxLayout;

namespace tovimar {

class DiskUsageView;
class IconButton;
class PreviewDetailsView;
class StoryWorkspace;
struct WorkspaceState;

class PreviewPanelView : public QWidget {
    Q_OBJECT

public:
    explicit PreviewPanelView(StoryWorkspace* workspace, QWidget* parent = nullptr);
    void sync();

private:
    void sync_header(const WorkspaceState& state, const PreviewTarget& target);
    void sync_body(const WorkspaceState& state, const PreviewTarget& target);
    void poll_fetches();
    void sync_file(const WorkspaceState& state, const std::string& display,
                   const std::string& local);
    void show_file_content(const WorkspaceState& state);
    void set_body(QWidget* widget, std::string shown_key);
    void start_job(std::string key, PreviewContentRequest request);

    QPointer<StoryWorkspace> workspace_;
    QLabel* icon_ = nullptr;
    QLabel* title_ = nullptr;
    IconButton* pin_ = nullptr;
    QWidget* body_ = nullptr;
    QVBoxLayout* body_layout_ = nullptr;
    DiskUsageView* disk_ = nullptr;  // the body in Disk usage mode
    QWidget* body_child_ = nullptr;
    PreviewDetailsView* details_ = nullptr;
    QTimer* fetch_poll_ = nullptr;           // polls the cache copies while some run
    std::string shown_key_;                  // what the body widget shows
    std::string job_key_;                    // the item whose content is wanted
    std::optional<PreviewContent> content_;  // that item's content, once it arrived
    std::string content_display_;
    std::shared_ptr<std::atomic<bool>> cancel_;
};

// Docks the panel as "preview" and keeps it in step with the workspace.
void install_preview_panel(StoryWorkspace& workspace);

}  // namespace tovimar
