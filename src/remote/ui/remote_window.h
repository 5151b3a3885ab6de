#pragma once
// The Remote / SFTP window "remote-overlay": a scrim over the main window with the floating
// panel "remote-float" (title bar with the connection chip, bookmarks, the connection form, the
// action bar, breadcrumbs, the listing, the batch bar and the footer). It shows what the
// workspace holds after each refresh and sends every press to the workspace; its title bar moves
// it and its edges resize it.

#include <QPointer>
#include <string>
#include <vector>

#include "kit/overlay_layer.h"
#include "remote/remote_bookmarks.h"
#include "remote/remote_target.h"

class QHBoxLayout;
class QLabel;
class QTimer;
class QVBoxLayout;

namespace tovimar {

class KitButton;
class SegmentedControl;
class StoryWorkspace;
struct WorkspaceState;

class RemoteWindow : public OverlayLayer {
    Q_OBJECT

public:
    RemoteWindow(StoryWorkspace* workspace, QWidget* parent);
    void sync();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void build();
    QWidget* build_title_bar(QWidget* panel);
    QWidget* build_bookmarks(QWidget* parent);
    QWidget* build_form(QWidget* parent);
    QWidget* build_actions(QWidget* parent);
    QWidget* build_footer(QWidget* panel);
    void place_panel();
    void sync_colors();
    void sync_bookmarks(const std::vector<RemoteBookmark>& bookmarks);
    void sync_crumbs(const std::string& path);
    void sync_rows(const std::vector<RemoteEntry>& entries, const std::optional<std::string>& selected);
    // Runs `action` in a workspace update and follows the worker until it is idle.
    void act(std::function<void(WorkspaceState&)> action);
    void browse_key_file();

    QPointer<StoryWorkspace> workspace_;
    OverlayPanel* panel_ = nullptr;
    QWidget* ring_ = nullptr;
    QLabel* chip_dot_ = nullptr;
    QLabel* chip_text_ = nullptr;
    QWidget* chip_ = nullptr;
    SegmentedControl* auth_ = nullptr;
    QWidget* key_row_ = nullptr;
    QWidget* pass_row_ = nullptr;
    KitButton* connect_ = nullptr;
    KitButton* disconnect_ = nullptr;
    QVBoxLayout* bookmark_column_ = nullptr;
    QHBoxLayout* crumb_row_ = nullptr;
    QLabel* crumb_path_ = nullptr;
    QVBoxLayout* row_column_ = nullptr;
    QLabel* footer_text_ = nullptr;
    QTimer* worker_poll_ = nullptr;
    std::string style_;
    std::string logged_status_;
    uint64_t inputs_seen_ = 0;
    std::vector<RemoteBookmark> shown_bookmarks_;
    std::string shown_crumbs_ = "\x01";
    std::vector<RemoteEntry> shown_entries_;
    std::optional<std::string> shown_selected_;
    bool rows_built_ = false;
};

// The window on the overlay host's remote layer.
void install_remote_window(StoryWorkspace& workspace);

}  // namespace tovimar
