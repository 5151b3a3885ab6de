/*
 * Turns Qt key presses into the keystrokes and context paths that the key map works with, and
 * consumes the presses that something acted on. eventFilter takes a press at the popup or focused
 * widget, builds a KeyPress from it and offers that to dispatch_key first; only an untaken key in
 * a key-map window goes on to the shown dialog. The helpers settle what the key is called, which
 * contexts surround the focus, and whether the focused control wants the key for itself. When
 * eventFilter returns false, the event is left to Qt's normal delivery.
 */
#include "commands/ui/key_event_filter.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>
#include <algorithm>
#include <utility>

#include "commands/installed_keys.h"
#include "commands/key_dispatch.h"
#include "commands/dialog_keys.h"
#include "kit/focus_ring.h"
#include "kit/overlay_focus.h"
#include "kit/overlay_layer.h"

namespace tovimar {
namespace {

std::optional<std::string> named_key(int key) {
    switch (key) {
        case Qt::Key_Escape:
            return "escape";
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return "enter";
        case Qt::Key_Delete:
            return "delete";
        case Qt::Key_Backspace:
            return "backspace";
        case Qt::Key_Space:
            return "space";
        case Qt::Key_Tab:
        // Qt reports Shift+Tab as Backtab; both get the name "tab", and the keystroke's shift flag
        // tells them apart.
        case Qt::Key_Backtab:
            return "tab";
        case Qt::Key_Up:
            return "up";
        case Qt::Key_Down:
            return "down";
        case Qt::Key_Left:
            return "left";
        case Qt::Key_Right:
            return "right";
        case Qt::Key_PageUp:
            return "pageup";
        case Qt::Key_PageDown:
            return "pagedown";
        case Qt::Key_Home:
            return "home";
        case Qt::Key_End:
            return "end";
        case Qt::Key_Insert:
            return "insert";
        default:
            break;
    }
    // Key_F5 is four past Key_F1, so it gives 4 + 1, "f5". F13 and up are left to character_key.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return "f" + std::to_string(key - Qt::Key_F1 + 1);
    return std::nullopt;
}

bool is_modifier_key(int key) {
    switch (key) {
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Alt:
        case Qt::Key_AltGr:
        case Qt::Key_Meta:
        case Qt::Key_Super_L:
        case Qt::Key_Super_R:
        case Qt::Key_Hyper_L:
        case Qt::Key_Hyper_R:
        case Qt::Key_CapsLock:
        case Qt::Key_NumLock:
        case Qt::Key_ScrollLock:
        case Qt::Key_Mode_switch:
        case Qt::Key_unknown:
            return true;
        default:
            return false;
    }
}

bool is_printable(const QString& text) {
    // The emptiness test is needed because all_of is true for an empty range.
    return !text.isEmpty() &&
           std::all_of(text.begin(), text.end(), [](QChar c) { return c.isPrint(); });
}

// A chord with ctrl types nothing, whatever text the platform attaches to it.
std::optional<std::string> typed_text(const QKeyEvent& event) {
    if (event.modifiers().testFlag(Qt::ControlModifier) || !is_printable(event.text())) {
        return std::nullopt;
    }
    return event.text().toStdString();
}

// Tries the key code first for A to Z, so neither Shift nor the control characters that Ctrl puts
// in the text make a difference. Next comes the single typed character, such as "!" for Shift+1 on
// a US layout, then the key's code point, and last Qt's own key name, so Volume Up becomes
// "volumeup".
std::string character_key(const QKeyEvent& event) {
    const int key = event.key();
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return std::string(1, char('a' + (key - Qt::Key_A)));
    const QString text = event.text();
    if (text.size() == 1 && text.front().isPrint() && !text.front().isSpace()) {
        return text.toStdString();
    }
    // Qt names the other character keys by their code point (capital for letters).
    if (key > 0x20 && key < 0x110000 && QChar::isPrint(char32_t(key))) {
        const char32_t code = char32_t(key);
        return QString::fromUcs4(&code, 1).toLower().toStdString();
    }
    return QKeySequence(key)
        .toString(QKeySequence::PortableText)
        .toLower()
        .remove(' ')
        .toStdString();
}

// Whether the focused input claims the key for its own editing, as Qt asks before shortcuts.
bool input_keeps_key(QWidget* input, const QKeyEvent& event) {
    QKeyEvent probe(QEvent::ShortcutOverride, event.key(), event.modifiers(), event.text(),
                    event.isAutoRepeat(), event.count());
    // A QKeyEvent starts out accepted, so without this the input would seem to claim the keys it
    // ignores.
    probe.ignore();
    // QWidget::event is protected, but QObject::event is public and virtual, so the cast reaches
    // the input's own override. The direct call also bypasses installed event filters.
    static_cast<QObject*>(input)->event(&probe);
    return probe.isAccepted();
}

// A focused control of a shown dialog toggles itself on Space; a focused button presses itself
// on Enter too, where other controls leave Enter to the dialog's default.
bool control_keeps_key(const QWidget* focus, const QKeyEvent& event) {
    const OverlayLayer* layer = shown_overlay_layer(focus->window());
    // The control must lie inside the dialog and be reachable by Tab; one that takes focus by
    // click alone does not count.
    if (!layer || !layer->isAncestorOf(focus) || !(focus->focusPolicy() & Qt::TabFocus)) {
        return false;
    }
    const bool button = qobject_cast<const QAbstractButton*>(focus) != nullptr;
    return is_plain_space(event) || (is_plain_enter(event) && button);
}

bool window_uses_key_map(const QWidget* widget) {
    return !widget->window()->property(key_context_property).toString().isEmpty();
}

// What a shown dialog does with a key no binding took: Tab and Shift+Tab walk its controls and
// wrap, Enter presses its focused button.
bool answer_in_dialog(QWidget* focus, const QKeyEvent& event) {
    const OverlayLayer* layer = shown_overlay_layer(focus->window());
    if (!layer) return false;
    const Qt::KeyboardModifiers mods = event.modifiers();
    const bool tab = event.key() == Qt::Key_Tab || event.key() == Qt::Key_Backtab;
    // Tab with Ctrl or Alt is not a focus step and is left unconsumed.
    if (tab && !(mods & (Qt::ControlModifier | Qt::AltModifier))) {
        const bool back = event.key() == Qt::Key_Backtab || (mods & Qt::ShiftModifier);
        step_overlay_focus(*layer, !back);
        return true;
    }
    auto* button = qobject_cast<QAbstractButton*>(focus);
    if (button && layer->isAncestorOf(button) && is_plain_enter(event)) {
        button->click();
        return true;
    }
    return false;
}

}  // namespace

KeyEventFilter::KeyEventFilter(const ActionDispatcher& dispatcher, QObject* parent)
    : QObject(parent), dispatcher_(dispatcher) {}

bool KeyEventFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(watched);
    // A key press unhandled by its widget travels on to the parents: act on its first stop only.
    const QWidget* first = QApplication::activePopupWidget();
    // An open popup comes before the focus widget; when there is neither, the press is acted on at
    // the window.
    if (!first) first = QApplication::focusWidget();
    if (first ? widget != first : !widget->isWindow()) return false;

    const auto& key_event = *static_cast<QKeyEvent*>(event);
    std::optional<Keystroke> stroke = keystroke_from_event(key_event);
    if (!stroke) return false;
    KeyPress press;
    press.keystroke = std::move(*stroke);
    press.typed = typed_text(key_event);
    press.contexts = key_context_path(widget);
    press.password_focus = is_secret_focus(widget);
    // A text input is asked with a trial event; any other widget is judged by the dialog rules.
    press.kept_by_input = is_text_input(widget) ? input_keeps_key(widget, key_event)
                                                : control_keeps_key(widget, key_event);
    press.key_map_window = window_uses_key_map(widget);
    if (dispatch_key(installed_keys().key_map, dispatcher_, press)) return true;
    return press.key_map_window && answer_in_dialog(widget, key_event);
}

std::optional<Keystroke> keystroke_from_event(const QKeyEvent& event) {
    const int key = event.key();
    if (is_modifier_key(key)) return std::nullopt;
    const Qt::KeyboardModifiers mods = event.modifiers();
    Keystroke stroke;
    stroke.ctrl = mods.testFlag(Qt::ControlModifier);
    stroke.shift = mods.testFlag(Qt::ShiftModifier);
    stroke.alt = mods.testFlag(Qt::AltModifier);
    // Tried before character_key, which would fall back on Qt's name and call Return "return"
    // instead of "enter".
    if (std::optional<std::string> name = named_key(key)) {
        stroke.key = std::move(*name);
    } else {
        stroke.key = character_key(event);
    }
    return canonical_keystroke(std::move(stroke));
}

// Lists contexts from the window inward. With a window named A, a pane named B and a text input
// inside it, the path is A, B, input_key_context. Widgets without the property add no name, and a
// null focus gives an empty path.
std::vector<std::string> key_context_path(const QWidget* focus) {
    std::vector<const QWidget*> chain;
    // The walk ends at the window even if that has a parent widget of its own, so contexts of
    // another window are not picked up.
    for (const QWidget* w = focus; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        chain.push_back(w);
    }
    std::reverse(chain.begin(), chain.end());
    std::vector<std::string> path;
    for (const QWidget* w : chain) {
        const QString name = w->property(key_context_property).toString();
        if (!name.isEmpty()) path.push_back(name.toStdString());
        if (is_text_input(w)) path.emplace_back(input_key_context);
    }
    // A shown dialog holds the keyboard wherever the focus is, so its contexts sit right below
    // the window's.
    const OverlayLayer* dialog = focus ? shown_overlay_layer(focus->window()) : nullptr;
    if (!dialog) return path;
    auto below_window = path.begin() + (path.empty() ? 0 : 1);
    const std::string own = dialog->property(key_context_property).toString().toStdString();
    // With the focus outside the dialog, the walk missed the dialog's own context, so it is added
    // here. insert returns the new element's position, so the next insert lands in front of it:
    // window, dialog_key_context, own, then the rest.
    if (!own.empty() && !dialog->isAncestorOf(focus)) below_window = path.insert(below_window, own);
    path.insert(below_window, std::string(dialog_key_context));
    return path;
}

// Read-only editors do not count as inputs, which leaves their keys to the rules for other
// controls. A null widget fails every cast and gives false.
bool is_text_input(const QWidget* widget) {
    if (const auto* line = qobject_cast<const QLineEdit*>(widget)) {
        // The editor inside a spin box or combo box counts through its owner.
        const QWidget* owner = line->parentWidget();
        if (qobject_cast<const QAbstractSpinBox*>(owner) || qobject_cast<const QComboBox*>(owner)) {
            return false;
        }
        return !line->isReadOnly();
    }
    if (const auto* text = qobject_cast<const QTextEdit*>(widget)) return !text->isReadOnly();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(widget)) {
        return !plain->isReadOnly();
    }
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(widget)) {
        return !spin->isReadOnly();
    }
    if (const auto* combo = qobject_cast<const QComboBox*>(widget)) return combo->isEditable();
    return false;
}

// A line edit that does not echo its text normally is secret by itself. Any other focus is secret
// when it, or a parent up to its window, has secret_input_property set, so marking a container
// covers the widgets inside it.
bool is_secret_focus(const QWidget* focus) {
    if (const auto* line = qobject_cast<const QLineEdit*>(focus)) {
        if (line->echoMode() != QLineEdit::Normal) return true;
    }
    for (const QWidget* w = focus; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        if (w->property(secret_input_property).toBool()) return true;
    }
    return false;
}

}  // namespace tovimar
