#pragma once
// The Appearance page's token editor: the back link "set-back", the family and mode in the
// header, the 42 tokens in their groups with swatch "toksw-{token}", reset link and hex chip,
// the colour picker of one token (an embedded colour dialog and a hex field "token-hex"), and the
// icon style. A colour being picked applies at once and is saved at most every 250 ms, and when
// the picker closes.

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <map>
#include <string>
#include <vector>

#include "settings/settings_segments.h"

class QColorDialog;
class QLabel;
class QLineEdit;

namespace tovimar {

class FieldMessage;
class SegmentedControl;
class StoryWorkspace;
struct WorkspaceState;
class TokenRow;

class TokenEditor : public QWidget {
public:
    TokenEditor(StoryWorkspace& workspace, QWidget* parent);
    void sync(const WorkspaceState& state);

private:
    QWidget* token_card();
    QWidget* picker_panel(QWidget* parent);
    QWidget* icons_card();
    void picked(const QColor& color);
    void save_picked();

    QPointer<StoryWorkspace> workspace_;
    QLabel* title_ = nullptr;
    std::map<std::string, TokenRow*> rows_;
    QWidget* picker_ = nullptr;
    QLabel* picker_token_ = nullptr;
    QColorDialog* dialog_ = nullptr;
    QLineEdit* hex_ = nullptr;
    FieldMessage* hex_message_ = nullptr;
    std::string shown_token_;
    bool syncing_ = false;  // the dialog's colour set from the settings is no pick
    QTimer save_timer_;
    std::vector<std::pair<SettingsSegment, SegmentedControl*>> icon_segments_;
};

TokenEditor* build_token_editor(StoryWorkspace& workspace, QWidget* parent);

}  // namespace tovimar
