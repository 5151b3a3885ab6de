#pragma once
// The preview panel's Disk usage body "right-disk-body": the toolbar with the drive picker and
// the start/cancel button, the status line and the size tree as rows that expand on a click.
// The scan runs on workers; this view polls their results every 40 ms while any runs.

#include <QPointer>
#include <QWidget>
#include <string>
#include <vector>

#include "platform/mounts.h"

class QLabel;
class QPushButton;
class QScrollArea;
class QTimer;
class QVBoxLayout;

namespace tovimar {

class CutLine;
class IconButton;
class StoryWorkspace;
struct DiskUsageState;

class DiskUsageView : public QWidget {
    Q_OBJECT

public:
    explicit DiskUsageView(StoryWorkspace* workspace, QWidget* parent = nullptr);
    // Draws the state; opens the root first when there is no tree yet.
    void sync();

private:
    void poll();
    void open_drive_menu();
    void show_drive_menu(std::vector<VolumeEntry> volumes);
    void sync_rows(const DiskUsageState& state);

    QPointer<StoryWorkspace> workspace_;
    QPushButton* pick_ = nullptr;
    QLabel* pick_icon_ = nullptr;
    CutLine* pick_label_ = nullptr;
    IconButton* start_ = nullptr;
    QLabel* progress_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QWidget* rows_host_ = nullptr;
    QVBoxLayout* rows_layout_ = nullptr;
    QTimer* poll_ = nullptr;
    std::vector<VolumeEntry> volumes_;  // as last read for the drive menu
    std::string rows_key_;              // what the rows show: rebuilt only when it changes
};

}  // namespace tovimar
