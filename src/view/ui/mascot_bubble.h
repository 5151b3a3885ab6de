#pragma once
// The mascot's speech bubble "pim-bub": beside the mascot, with the kind's icon, the text, the
// queue badge "pim-bub-badge", the detail, the buttons "pimb-undo", "pimb-restart" and
// "pimb-settings", the close button "pimb-x", the countdown bar and a pointer towards the mascot.
// A short line of the mascot's own shows its text only. Hovering pauses the display clock.

#include <QWidget>
#include <functional>
#include <string>

#include "view/model/companion_bubble.h"

class QLabel;

namespace tovimar {

class KitButton;
class PillLabel;

struct BubbleActions {
    std::function<void()> undo, restart, settings, close;
    std::function<void(bool)> hover;
};

class MascotBubble : public QWidget {
public:
    MascotBubble(BubbleActions actions, QWidget* parent);

    // Shows the current bubble of `c` beside its mascot in a window of `window` size; the
    // content is rebuilt only when the message or the badge changed.
    void show_for(const CompanionState& c, QSize window, bool countdown, MonoTime now);

    // The bubble's box (without its pointer and shadow room), in the parent's coordinates.
    QRect box() const { return geometry().marginsRemoved(margins()); }
    float countdown_fraction() const { return bar_; }
    BubblePlacement placement() const { return placement_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void rebuild(const CompanionState& c);
    QMargins margins() const;

    BubbleActions actions_;
    std::string shown_key_;
    BubblePlacement placement_;
    std::optional<float> bar_fraction_;
    float bar_ = 0;
    bool short_line_ = false;
};

}  // namespace tovimar
