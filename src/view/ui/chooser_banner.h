#pragma once
// The banner "chooser-banner" between the toolbar and the dock area while the program runs as a
// file chooser for another program: 36 px high on the palette's warn-soft with a rule in warn,
// the label "Chooser mode", the hint, and the buttons "chooser-cancel-banner" (ends the program
// through the window's close, writing nothing) and "chooser-confirm-banner" (writes the chosen
// paths and the folder, then ends).

#include <QWidget>

namespace tovimar {

class StoryWorkspace;

class ChooserBanner : public QWidget {
public:
    static constexpr int kHeight = 36;

    explicit ChooserBanner(StoryWorkspace* workspace, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Places the banner below the toolbar when the workspace is in chooser mode; nothing otherwise.
void install_chooser_banner(StoryWorkspace& workspace);

}  // namespace tovimar
