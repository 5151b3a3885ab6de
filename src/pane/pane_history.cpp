/*
 * Holds both histories as stacks whose last element is the nearest place. New navigation goes
 * through record_history, while go_back and go_forward take one entry off a stack, put the current
 * place on the other and pass the entry to reopen_location. Comparisons use history_key, but the
 * stored texts stay as they were.
 */
#include "pane/pane_history.h"

#include "pane/pane_navigation.h"
#include "platform/paths.h"

namespace tovimar {

namespace {

constexpr std::string_view kSearchScheme = "search://";

// Pushes the current location unless the top of `list` is the same place already.
void push_current_unless_top(MidColumnPanel& pane, std::vector<std::string>& list) {
    const std::string& current = pane.location.current_location;
    if (!list.empty() && history_key(list.back()) == history_key(current)) return;
    list.push_back(current);
}

}  // namespace

std::string history_key(std::string_view location) { return PathRules::key(location); }

void record_history(MidColumnPanel& pane, std::string_view next) {
    PaneLocationState& where = pane.location;
    // Returning here keeps the forward history when the same place is opened again, as with
    // "/home/a" and "/home/a/".
    if (history_key(where.current_location) == history_key(next)) return;
    where.forward_history.clear();
    // Leaving a search still clears the forward history; only the push is skipped.
    if (where.current_location.starts_with(kSearchScheme)) return;
    push_current_unless_top(pane, where.back_history);
}

bool go_back(MidColumnPanel& pane) {
    PaneLocationState& where = pane.location;
    if (where.back_history.empty()) return false;
    std::string target = std::move(where.back_history.back());
    where.back_history.pop_back();
    where.forward_history.push_back(where.current_location);
    reopen_location(pane, target);
    return true;
}

bool go_forward(MidColumnPanel& pane) {
    PaneLocationState& where = pane.location;
    if (where.forward_history.empty()) return false;
    std::string target = std::move(where.forward_history.back());
    where.forward_history.pop_back();
    // The place being left is saved before reopening can change current_location. From back [A],
    // current B and forward [C], this leaves back [A, B] and opens C.
    push_current_unless_top(pane, where.back_history);
    reopen_location(pane, target);
    return true;
}

}  // namespace tovimar
