#pragma once
// The search popup "search-pop-overlay": a card 72 px below the window's top (plus the offset the
// user dragged it by) with the query input, the context text, the spinner or the Esc chip, the
// scope, filter and sort chips, the hit list and the footer. It decides nothing: every change
// goes to the workspace's search popup commands, and it takes a search's answer the moment the
// worker says it is done (every worker does, however it ends), so no timer runs while a search
// does. A query's change and its answer show in the popup alone, so typing redraws no other part
// of the window. Up, Down and Enter (with Ctrl, Shift or Alt) in the input drive the list; the
// header moves the card.

#include <QPointer>
#include <array>

#include "kit/overlay_layer.h"

class QLabel;
class QWidget;

namespace tovimar {

class KitLineEdit;
class ScopeChip;
class SearchHitList;
class StoryWorkspace;
class ToggleChip;

class SearchPopupView : public OverlayLayer {
    Q_OBJECT

public:
    SearchPopupView(StoryWorkspace* workspace, QWidget* parent);

    void sync();
    // Takes the running search's answer when it has come.
    void poll();
    SearchHitList* hit_list() const { return list_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();

    QPointer<StoryWorkspace> workspace_;
    QWidget* header_ = nullptr;
    QPointer<KitLineEdit> input_;
    QLabel* context_ = nullptr;
    QWidget* spinner_ = nullptr;
    QWidget* esc_chip_ = nullptr;
    std::array<ScopeChip*, 3> scopes_{};
    std::array<ToggleChip*, 5> filters_{};
    QLabel* message_ = nullptr;
    SearchHitList* list_ = nullptr;
    QWidget* footer_ = nullptr;
    QLabel* footer_count_ = nullptr;
    bool shown_ = false;
};

// Adds the popup to the workspace's overlays and lets opening it wake the indexer.
void install_search_popup(StoryWorkspace& workspace);

}  // namespace tovimar
