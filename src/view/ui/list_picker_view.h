#pragma once
// The list picker "pick-overlay": "Open with" for a file or the recent-folders jump. A 480 px
// card with the title, the filter input, the first 40 filtered rows "pick-row-{i}" (name, the
// command under it, a key cap 1–9), "pick-always" for a file with an extension, and the Cancel
// and Open / Jump buttons. A row press chooses it; Esc and a press outside drop the picker.

#include <QPointer>
#include <vector>

#include "kit/overlay_layer.h"
#include "workspace/list_picker.h"

class QLabel;
class QVBoxLayout;

namespace tovimar {

class KitButton;
class KitLineEdit;
class StoryWorkspace;

inline constexpr size_t kPickerShownRows = 40;

class ListPickerView : public OverlayLayer {
    Q_OBJECT

public:
    ListPickerView(StoryWorkspace* workspace, QWidget* parent);

    void sync();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void show_rows(const ListPicker& picker, const std::vector<size_t>& rows, size_t lit);
    void drop();

    QPointer<StoryWorkspace> workspace_;
    QWidget* header_ = nullptr;
    QLabel* title_ = nullptr;
    QPointer<KitLineEdit> filter_;
    QWidget* list_ = nullptr;
    QVBoxLayout* list_rows_ = nullptr;
    QWidget* always_ = nullptr;
    QLabel* always_box_ = nullptr;
    QLabel* always_text_ = nullptr;
    KitButton* ok_ = nullptr;
    std::optional<ListPicker> shown_picker_;
    std::vector<size_t> shown_rows_;
    size_t shown_lit_ = SIZE_MAX;
    bool shown_ = false;
};

void install_list_picker_view(StoryWorkspace& workspace);

}  // namespace tovimar
