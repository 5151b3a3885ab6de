#pragma once
// The Places tab, "left-places-rows": Pinned (the places tree's rows), Locations, Drives with
// their fill, Remote (saved SFTP hosts) and Other (Recycle Bin, saved searches). Everything but
// the pinned rows comes from a snapshot read on a worker when the tab shows, every 5 s while it
// is shown, and when the mount table changes; the page draws the last one.

#include <QPointer>
#include <QScrollArea>
#include <memory>
#include <vector>

#include "data/channel.h"
#include "left_dock/left_dock_model.h"
#include "left_dock/places_snapshot.h"

class QLabel;
class QVBoxLayout;

namespace tovimar {

class DockRowList;
class MountWatch;
class PlaceRow;
class StoryWorkspace;

class PlacesPage : public QScrollArea {
public:
    PlacesPage(StoryWorkspace* workspace, QWidget* parent = nullptr);
    ~PlacesPage() override;

    void sync(const LeftDockModel& dock);
    // Starts a snapshot read unless one is on its way.
    void read_snapshot();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void take_snapshot();
    void rebuild_sections();
    void show_drive_usage();
    void highlight_locations();

    QPointer<StoryWorkspace> workspace_;
    DockRowList* pinned_ = nullptr;
    QLabel* pinned_hint_ = nullptr;
    QWidget* sections_ = nullptr;
    QVBoxLayout* sections_layout_ = nullptr;
    std::shared_ptr<Channel<PlacesSnapshot>> reading_;
    bool read_again_ = false;  // asked while a read was on its way
    PlacesSnapshot snapshot_;
    bool has_snapshot_ = false;
    std::vector<std::pair<PlaceRow*, std::string>>
        folder_rows_;  // rows that mark the pane's folder
    std::vector<PlaceRow*> drive_rows_;  // one per snapshot drive
    std::string active_folder_;
    std::unique_ptr<MountWatch> mount_watch_;
};

}  // namespace tovimar
