#pragma once
// The confirm dialog "confirm-overlay": the pending question, the names of the items it acts on,
// the "I understand" and "Don't ask again" ticks, Cancel and Yes. It decides nothing: every
// answer goes to the workspace's confirmation handler.

#include <QPointer>
#include <optional>

#include "kit/overlay_layer.h"
#include "workspace/pending_confirm.h"

class QAbstractButton;

namespace tovimar {

class StoryWorkspace;
class TickRow;

class ConfirmOverlay : public OverlayLayer {
    Q_OBJECT

public:
    ConfirmOverlay(StoryWorkspace* workspace, QWidget* parent);

    // Shows the pending question, or hides when there is none.
    void sync();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build(const PendingConfirm& confirm);
    void answer(bool yes);

    QPointer<StoryWorkspace> workspace_;
    std::optional<PendingConfirm> shown_;
    QAbstractButton* yes_ = nullptr;
    QAbstractButton* no_ = nullptr;
    TickRow* purge_ack_ = nullptr;
    TickRow* dont_ask_ = nullptr;
};

}  // namespace tovimar
