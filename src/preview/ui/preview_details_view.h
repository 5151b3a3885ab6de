#pragma once
// Below the preview body: the resizer "details-resizer", the details table "preview-details"
// of the pinned or cursor item, and the actions "pv-act-open" and "pv-act-ql". A local item's
// facts are read on the preview worker.

#include <QPointer>
#include <QWidget>
#include <optional>
#include <string>

#include "preview/file_details.h"

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace tovimar {

class StoryWorkspace;
struct WorkspaceState;

class PreviewDetailsView : public QWidget {
    Q_OBJECT

public:
    PreviewDetailsView(StoryWorkspace* workspace, QWidget* parent);
    void sync(const WorkspaceState& state);

private:
    void show_details(const std::optional<FileDetails>& details);

    QPointer<StoryWorkspace> workspace_;
    QWidget* resizer_ = nullptr;
    QWidget* section_ = nullptr;
    QPushButton* properties_ = nullptr;
    QLabel* none_ = nullptr;
    QWidget* name_row_ = nullptr;
    QLabel* name_icon_ = nullptr;
    QLabel* name_ = nullptr;
    QWidget* rows_ = nullptr;
    QVBoxLayout* rows_layout_ = nullptr;
    QPushButton* open_ = nullptr;
    QPushButton* quick_look_ = nullptr;
    std::optional<std::string> detail_path_;  // the item whose facts are wanted
    std::optional<FileDetails> shown_;
};

}  // namespace tovimar
