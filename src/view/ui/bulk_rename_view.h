#pragma once
// The bulk rename overlay "bulk-rename-overlay": a 720 × 560 card with the template input
// (`bulk_rename_input`, monospace), the token chips "bulk-tok-0".."6" that append their token,
// the preview table "bulk-preview-table" (old name, new name, a "conflict" badge; a virtual list,
// so ten thousand selected files cost what is on screen), the summary and Cancel and Rename.
// Enter in the input and "bulk-apply" rename; a press outside, "bulk-rename-x" and
// "bulk-cancel" close it.

#include <QPointer>
#include <string>
#include <vector>

#include "kit/overlay_layer.h"

class QLabel;
class QListView;

namespace tovimar {

class BulkRenameModel;
class KitButton;
struct WorkspaceState;
class KitLineEdit;
class StoryWorkspace;

class BulkRenameView : public OverlayLayer {
    Q_OBJECT

public:
    BulkRenameView(StoryWorkspace* workspace, QWidget* parent);

    void sync();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void show_preview(const WorkspaceState& state);
    void close_silently();

    QPointer<StoryWorkspace> workspace_;
    QWidget* header_ = nullptr;
    QLabel* title_ = nullptr;
    QPointer<KitLineEdit> input_;
    QListView* table_ = nullptr;
    QLabel* empty_hint_ = nullptr;
    QLabel* summary_ = nullptr;
    KitButton* apply_ = nullptr;
    BulkRenameModel* model_ = nullptr;
    std::vector<std::string> shown_paths_;
    std::string shown_template_;
    bool preview_fresh_ = false;
    bool shown_ = false;
};

void install_bulk_rename_view(StoryWorkspace& workspace);

}  // namespace tovimar
