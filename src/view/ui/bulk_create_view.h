#pragma once
// The bulk create overlay "bulk-create-overlay": a 480 px card with the kind control
// "seg-bulk-kind", the typed text (no input widget: the workspace's keys type into it), the
// preview of the first 24 entries and Cancel and "Create {n}". The preview reads the disk only
// when the text, the kind or the folder changes.

#include <QPointer>
#include <optional>
#include <string>

#include "kit/overlay_layer.h"

class QLabel;
class QVBoxLayout;

namespace tovimar {

class KitButton;
class OverlayHint;
class SegmentedControl;
class StoryWorkspace;

class BulkCreateView : public OverlayLayer {
    Q_OBJECT

public:
    BulkCreateView(StoryWorkspace* workspace, QWidget* parent);

    void sync();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Shown {
        std::string text;
        bool folders = false;
        std::string folder;
        bool operator==(const Shown&) const = default;
    };

    void build();
    void show_preview(const Shown& next);
    void close_silently();

    QPointer<StoryWorkspace> workspace_;
    QWidget* header_ = nullptr;
    OverlayHint* where_ = nullptr;
    SegmentedControl* kind_ = nullptr;
    QLabel* text_ = nullptr;
    QLabel* preview_title_ = nullptr;
    QWidget* preview_ = nullptr;
    QVBoxLayout* preview_rows_ = nullptr;
    KitButton* ok_ = nullptr;
    std::optional<Shown> shown_;
};

void install_bulk_create_view(StoryWorkspace& workspace);

}  // namespace tovimar
