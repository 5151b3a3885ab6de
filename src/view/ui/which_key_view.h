#pragma once
// The go-to card "whichkey-layer": while the go-to prefix waits for its second key, a 720 px
// card 40 px above the bottom lists the twelve second keys in four rows of three. A press on the
// dim layer ends the wait; the header "whichkey-head" moves the card.

#include <QPointer>
#include <vector>

#include "kit/overlay_layer.h"

class QLabel;

namespace tovimar {

class StoryWorkspace;

class WhichKeyView : public OverlayLayer {
    Q_OBJECT

public:
    WhichKeyView(StoryWorkspace* workspace, QWidget* parent);

    void sync();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();

    QPointer<StoryWorkspace> workspace_;
    QWidget* header_ = nullptr;
    QLabel* title_ = nullptr;
    QLabel* cancel_ = nullptr;
    std::vector<QLabel*> labels_;
};

void install_which_key_view(StoryWorkspace& workspace);

}  // namespace tovimar
