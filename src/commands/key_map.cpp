/*
 * Turns binding rows into parsed bindings and finds the action for a keystroke. `build_key_map`
 * puts the rows in order, defaults first and imports after them; the constructor keeps that order,
 * and `resolve` walks it backwards, which is what lets an import override a default.
 */
#include "commands/key_map.h"

#include <algorithm>

#include "commands/dialog_keys.h"
#include "commands/yazi_key_import.h"

namespace tovimar {
namespace {

// With `Input` on the path, `input` holds and `not_input` does not; an empty path counts as
// outside any input.
bool context_holds(KeyContext context, const std::vector<std::string>& path) {
    if (context == KeyContext::any) return true;
    const bool in_input = std::find(path.begin(), path.end(), input_key_context) != path.end();
    return in_input == (context == KeyContext::input);
}

}  // namespace

KeyMap::KeyMap(const std::vector<KeyBindingRow>& rows) {
    bindings_.reserve(rows.size());
    for (const KeyBindingRow& row : rows) {
        Result<Keystroke> stroke = parse_keystroke(row.keystroke);
        if (stroke) {
            bindings_.push_back({std::move(stroke).value(), row.action, row.context});
        } else {
            // A sequence such as "g g" lands here too, as it is not a single keystroke.
            rejected_.push_back(row);
        }
    }
}

std::optional<Action> KeyMap::resolve(const Keystroke& stroke,
                                      const std::vector<std::string>& context_path) const {
    const Keystroke wanted = canonical_keystroke(stroke);
    const bool in_dialog = dialog_on_path(context_path);
    for (auto it = bindings_.rbegin(); it != bindings_.rend(); ++it) {
        if (it->keystroke != wanted || !context_holds(it->context, context_path)) continue;
        // Behind a dialog the key is dropped, not handed to an earlier binding.
        if (in_dialog && !runs_inside_dialog(it->action, context_path)) return std::nullopt;
        return it->action;
    }
    return std::nullopt;
}

namespace {

// The first keystroke of the row is one printable character typed without Ctrl or Alt.
bool typed_as_character(const KeyBindingRow& row) {
    const std::string_view text = row.keystroke;
    // Only the part before the first space is tested, so "g g" is judged by "g". "shift-d" and "?"
    // count as characters; "space" and "f2" do not, since their key names are longer than one
    // byte.
    const Result<Keystroke> first = parse_keystroke(text.substr(0, text.find(' ')));
    return first && !first->ctrl && !first->alt && first->key.size() == 1;
}

}  // namespace

KeyMap build_key_map(const std::vector<KeyHint>& key_map_rows, bool yazi_keys) {
    std::vector<KeyBindingRow> rows = default_key_bindings();
    if (!yazi_keys) {
        std::erase_if(rows, typed_as_character);
        return KeyMap(rows);
    }
    const std::vector<KeyBindingRow> imported = import_yazi_key_bindings(key_map_rows);
    rows.insert(rows.end(), imported.begin(), imported.end());
    return KeyMap(rows);
}

KeyMap load_key_map() { return build_key_map(load_key_hints()); }

}  // namespace tovimar
