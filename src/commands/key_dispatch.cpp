#include "commands/key_dispatch.h"

#include "commands/dialog_keys.h"
#include "data/app_log.h"

namespace tovimar {
namespace {

// A plain printable character: what a prompt or a pane's find or filter takes as typing.
bool types_one_character(const KeyPress& press, const Keystroke& stroke) {
    if (!press.typed || stroke.ctrl || stroke.alt) return false;
    const std::string& text = *press.typed;
    const auto first = static_cast<unsigned char>(text.empty() ? 0 : text.front());
    if (first < 0x20 || first == 0x7f) return false;
    size_t lead_bytes = 0;
    for (const char c : text) lead_bytes += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return lead_bytes == 1;
}

// What the key offers to an open prompt as typing; Shift+Enter breaks the line of a prompt
// that holds several lines. Behind a dialog no binding erases, so Backspace is offered too.
std::optional<std::string> offered_text(const KeyPress& press, const Keystroke& stroke,
                                        bool dialog_shown) {
    if (types_one_character(press, stroke)) return press.typed;
    const bool plain = !stroke.ctrl && !stroke.alt;
    if (stroke.key == "enter" && stroke.shift && plain) return "\n";
    if (dialog_shown && stroke.key == "backspace" && plain && !stroke.shift) return "\b";
    return std::nullopt;
}

}  // namespace

std::optional<Action> dispatch_key(const KeyMap& key_map, const ActionDispatcher& dispatcher,
                                   const KeyPress& press) {
    const Keystroke stroke = canonical_keystroke(press.keystroke);
    KeystrokeRecord record;
    record.key = stroke.key;
    record.typed = press.typed;
    record.ctrl = stroke.ctrl;
    record.shift = stroke.shift;
    record.alt = stroke.alt;
    record.contexts = press.contexts;
    record.password_focus = press.password_focus;
    // A character key that types nothing visible (ctrl held) still names what was pressed.
    if (press.password_focus && !record.typed && !is_named_key(stroke.key)) {
        record.typed = stroke.key;
    }
    log_line("key", format_key_line(record));

    std::optional<Action> action;
    const bool dialog_shown = dialog_on_path(press.contexts);
    const std::optional<std::string> offered = offered_text(press, stroke, dialog_shown);
    if (press.key_map_window && !press.kept_by_input &&
        !(offered && dispatcher.offer_text(*offered))) {
        action = key_map.resolve(stroke, press.contexts);
    }
    if (action) dispatcher.dispatch(*action);
    std::optional<std::string> name;
    if (action) name = std::string(action_name(*action));
    log_line("key.action", format_key_action_line(name, press.contexts));
    return action;
}

}  // namespace tovimar
