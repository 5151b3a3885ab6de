#pragma once
// The Appearance page's family grid: one 148 px card per theme family with its preview
// "tcard-tp-{id}" painted from the family's palette in the current mode and overrides, the
// light and dark chips "tcard-{id}-{mode}" and the "Edit" link "tcard-edit-{id}". The active
// family's preview and its current mode's chip carry the accent ring.

#include <QWidget>
#include <vector>

namespace tovimar {

class StoryWorkspace;
struct WorkspaceState;
class FamilyCard;

class ThemeFamilyGrid : public QWidget {
public:
    ThemeFamilyGrid(StoryWorkspace& workspace, QWidget* parent);
    void sync(const WorkspaceState& state);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;  // the ring around the active preview

private:
    void lay_out();
    std::vector<FamilyCard*> cards_;
    QWidget* active_ = nullptr;
};

}  // namespace tovimar
