#pragma once
// The conflict dialog "conflict-overlay": the clashing names with the existing and incoming item
// side by side, the four answers, the apply-all tick, Cancel and Apply. Shown while a paste is
// held; every click goes to the workspace, which decides.

#include <QPointer>
#include <optional>
#include <vector>

#include "kit/overlay_layer.h"
#include "workspace/paste_staging.h"

class QAbstractButton;

namespace tovimar {

class StoryWorkspace;
class TickBox;
class TickRow;
class ConflictChoiceCard;

class PasteConflictOverlay : public OverlayLayer {
    Q_OBJECT

public:
    PasteConflictOverlay(StoryWorkspace* workspace, QWidget* parent);

    void sync();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build(const PendingPaste& pending, bool move);
    void cancel();

    QPointer<StoryWorkspace> workspace_;
    std::optional<std::vector<std::string>> shown_;  // sources, destination and names shown
    std::vector<std::pair<std::string, TickBox*>> row_ticks_;
    std::vector<ConflictChoiceCard*> cards_;
    TickRow* apply_all_ = nullptr;
    QAbstractButton* apply_ = nullptr;
};

}  // namespace tovimar
