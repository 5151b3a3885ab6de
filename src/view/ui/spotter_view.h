#pragma once
// The spotter "spotter-overlay": a 640 px card 72 px from the top with the input row (magnifier,
// "Jump" chip, `spotter_input`, Esc cap), the first 16 candidates "spotter-item-{i}" (icon, name
// with the typed text marked, path, frecency score) and the footer "spotter-foot". Enter,
// Ctrl+Enter and Shift+Enter in the input open the highlighted candidate in the pane, a new tab
// or the other pane; Up and Down move the highlight; a row press opens that row.

#include <QPointer>
#include <vector>

#include "kit/overlay_layer.h"
#include "workspace/spotter_candidates.h"

class QVBoxLayout;

namespace tovimar {

class KitLineEdit;
class StoryWorkspace;

inline constexpr size_t kSpotterShownRows = 16;

class SpotterView : public OverlayLayer {
    Q_OBJECT

public:
    SpotterView(StoryWorkspace* workspace, QWidget* parent);

    void sync();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void show_rows(std::vector<SpotterCandidate> rows, size_t lit, const std::string& query);

    QPointer<StoryWorkspace> workspace_;
    QPointer<KitLineEdit> input_;
    QWidget* list_ = nullptr;
    QVBoxLayout* list_rows_ = nullptr;
    QWidget* foot_ = nullptr;
    std::vector<SpotterCandidate> shown_rows_;
    size_t shown_lit_ = SIZE_MAX;
    std::string shown_query_;
    bool shown_ = false;
};

void install_spotter_view(StoryWorkspace& workspace);

}  // namespace tovimar
