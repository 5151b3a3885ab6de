#pragma once
// The command palette "palette-overlay": a 640 px card 72 px below the window's top (plus the
// offset the user dragged it by) holding the query input, the filtered rows (label, shortcut
// text; at most 360 px, then it scrolls) and the footer "palette-foot", which moves the card.
// Up and Down in the input move the highlight, Enter runs it, a row click runs that row, a
// press outside closes the palette; Esc closes it through the workspace's Escape order.

#include <QPointer>

#include "kit/overlay_layer.h"

namespace tovimar {

class ChoiceList;
class KitLineEdit;
class StoryWorkspace;

class CommandPaletteView : public OverlayLayer {
    Q_OBJECT

public:
    CommandPaletteView(StoryWorkspace* workspace, QWidget* parent);

    void sync();
    KitLineEdit* input() const { return input_; }
    ChoiceList* list() const { return list_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();

    QPointer<StoryWorkspace> workspace_;
    KitLineEdit* input_ = nullptr;
    ChoiceList* list_ = nullptr;
    QWidget* footer_ = nullptr;
    bool shown_ = false;
};

void install_command_palette(StoryWorkspace& workspace);

}  // namespace tovimar
