#pragma once
// Quick look: the dimmed layer "quick-look-overlay" with the card "quick-look-panel" at the card
// rectangle, previewing the active pane's cursor item. The card moves by its header and resizes
// by its edges; a press on the layer outside it closes quick look.

#include <QPointer>
#include <memory>
#include <optional>
#include <string>

#include "kit/overlay_layer.h"
#include "preview/ui/preview_content.h"

class QLabel;
class QTimer;
class QVBoxLayout;

namespace tovimar {

class StoryWorkspace;

class QuickLookOverlay : public OverlayLayer {
    Q_OBJECT

public:
    QuickLookOverlay(StoryWorkspace* workspace, QWidget* parent);
    void sync();

private:
    void place_card();
    void set_content(QWidget* widget);

    QPointer<StoryWorkspace> workspace_;
    OverlayPanel* card_ = nullptr;
    QLabel* title_ = nullptr;
    QLabel* counter_ = nullptr;
    QLabel* display_ = nullptr;
    QLabel* notice_ = nullptr;
    QLabel* subtitle_ = nullptr;
    QVBoxLayout* body_layout_ = nullptr;
    QWidget* content_ = nullptr;
    QTimer* extract_poll_ = nullptr;  // polls the archive copies while some run
    std::string job_key_;
};

}  // namespace tovimar
