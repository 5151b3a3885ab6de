#pragma once
// The keyboard-shortcut overlay "keymap-overlay": an 800 × 560 card with the group sidebar
// "keymap-cat-{i}", the search field (`keymap_filter_input`), the scope control
// "seg-keymap-scope", and the table "keymap-list" of the reference rows with the key the running
// program binds in the Windows scheme and in the Yazi scheme ("—" for none). It only shows;
// "keymap-close", "keymap-close-btn", Esc and a press outside close it.

#include <QPointer>
#include <string>
#include <optional>
#include <tuple>
#include <vector>

#include "kit/overlay_layer.h"

class QVBoxLayout;

namespace tovimar {

class CategoryRow;
class KitLineEdit;
class SegmentedControl;
class StoryWorkspace;

class KeymapView : public OverlayLayer {
    Q_OBJECT

public:
    KeymapView(StoryWorkspace* workspace, QWidget* parent);

    void sync();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void show_lines(size_t group, size_t scope, const std::string& search);
    void close_silently();

    QPointer<StoryWorkspace> workspace_;
    QWidget* header_ = nullptr;
    std::vector<CategoryRow*> groups_;
    SegmentedControl* scope_ = nullptr;
    QPointer<KitLineEdit> search_;
    QWidget* list_ = nullptr;
    QVBoxLayout* list_rows_ = nullptr;
    std::optional<std::tuple<size_t, size_t, std::string>> shown_;
};

void install_keymap_view(StoryWorkspace& workspace);

}  // namespace tovimar
