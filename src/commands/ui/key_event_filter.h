#pragma once
// The application's one key-event filter: it turns each key press into a keystroke of the key
// map, names the key contexts of the focus path, and hands both to `dispatch_key`, which logs,
// resolves and runs the handler. A matched key stops there; any other goes on to the focus
// widget. No QShortcut or QAction shortcut carries these bindings: they cannot express the
// key contexts.
//
// Install once, after the key map is built and before the first window opens:
//   install_keys(...); qApp->installEventFilter(new KeyEventFilter(dispatcher, qApp));
// Only windows whose top widget declares a key context use the key map; keys in other windows
// (system dialogs, message boxes, menus) are logged and left to them.

#include <QObject>
#include <optional>
#include <string>
#include <vector>

#include "commands/action_dispatcher.h"
#include "commands/key_map.h"
#include "commands/keystroke.h"

class QKeyEvent;
class QWidget;

namespace tovimar {

// Dynamic properties a widget may carry: the name of its key context ("Workspace", "Pane"), and
// true when what is typed into it must stay out of the logs.
inline constexpr char key_context_property[] = "keyContext";
inline constexpr char secret_input_property[] = "secretInput";

class KeyEventFilter : public QObject {
public:
    // `dispatcher` must outlive the filter. Keys resolve through the installed key map.
    KeyEventFilter(const ActionDispatcher& dispatcher, QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const ActionDispatcher& dispatcher_;
};

// The keystroke of a key press: letters by key and modifiers (Caps Lock does not shift them),
// punctuation by the typed character; none for a lone modifier key.
std::optional<Keystroke> keystroke_from_event(const QKeyEvent& event);

// The declared key contexts from the window down to `focus`; text inputs add "Input".
std::vector<std::string> key_context_path(const QWidget* focus);

// A line edit, text edit, spin box or editable combo box that takes typed text.
bool is_text_input(const QWidget* widget);

// A password line edit or a widget marked secret on the focus path.
bool is_secret_focus(const QWidget* focus);

}  // namespace tovimar
