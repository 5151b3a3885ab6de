#pragma once
// The Recycle Bin dialog "trash-overlay": the desktop's trash or the program's own, filtered,
// ticked, restored, purged or emptied. It decides nothing: every press goes to the Recycle Bin
// commands, and it shows what the workspace holds after each refresh.

#include <QPointer>
#include <string>

#include "kit/overlay_layer.h"

class QAbstractButton;

namespace tovimar {

class KitLineEdit;
class RecycleBinTable;
class SegmentedControl;
class StoryWorkspace;

class RecycleBinDialog : public OverlayLayer {
    Q_OBJECT

public:
    RecycleBinDialog(StoryWorkspace* workspace, QWidget* parent);

    void sync();
    RecycleBinTable* table() const { return table_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();

    QPointer<StoryWorkspace> workspace_;
    SegmentedControl* tabs_ = nullptr;
    QPointer<KitLineEdit> filter_;
    RecycleBinTable* table_ = nullptr;
    QAbstractButton* purge_ = nullptr;
    QAbstractButton* restore_ = nullptr;
    std::string logged_;  // the last "[trash]" line, so each change is logged once
};

}  // namespace tovimar
