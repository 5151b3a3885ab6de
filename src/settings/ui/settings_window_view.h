#pragma once
// The settings window "settings-overlay": a scrim over the main window with the floating panel
// "settings-float" (title bar with the search, navigation, the chosen page's body, footer). It
// shows what the workspace holds after each refresh and sends every press to the workspace.
// Pages are registered by index and built the first time they are shown.

#include <QPointer>
#include <array>
#include <map>

#include "kit/overlay_layer.h"
#include "settings/settings_window_colors.h"
#include "settings/ui/settings_page.h"

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace tovimar {

class FilledBox;
class SettingsNavRow;
class StoryWorkspace;

class SettingsWindow : public OverlayLayer {
    Q_OBJECT

public:
    SettingsWindow(StoryWorkspace* workspace, QWidget* parent);

    void register_page(uint8_t index, SettingsPageFactory factory);
    // The page's view once it was shown, else none.
    SettingsPage* page(uint8_t index) const;
    void sync();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    QWidget* build_title_bar(QWidget* panel);
    QWidget* build_split(QWidget* panel);
    QWidget* build_footer(QWidget* panel);
    void show_page(const WorkspaceState& state);
    void sync_colors(const WorkspaceState& state);
    void sync_footer(const WorkspaceState& state);

    QPointer<StoryWorkspace> workspace_;
    std::map<uint8_t, SettingsPageFactory> factories_;
    std::map<uint8_t, QPointer<SettingsPage>> pages_;
    int logged_page_ = -1;  // the page the log last named while open
    SettingsWindowColors colors_{};
    OverlayPanel* panel_ = nullptr;
    FilledBox* title_bar_ = nullptr;
    FilledBox* nav_ = nullptr;
    FilledBox* footer_ = nullptr;
    std::vector<SettingsNavRow*> nav_rows_;
    QScrollArea* scroll_ = nullptr;
    QVBoxLayout* scroll_column_ = nullptr;
    QWidget* about_holder_ = nullptr;
    QLabel* unknown_page_ = nullptr;
    QWidget* saved_to_ = nullptr;
    QLabel* save_error_ = nullptr;
};

// The window on the overlay host's settings layer.
void install_settings_window(StoryWorkspace& workspace);

}  // namespace tovimar
