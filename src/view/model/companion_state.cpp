/*
 * Converts perch targets to text keys and back, gives toast kinds their display time, and builds
 * the mascot's starting state. The builder stores the seed first and then draws from it for the
 * first blink and the first wander.
 */
#include "view/model/companion_state.h"

#include "view/model/companion_random.h"

namespace tovimar {

std::string perch_target_anchor_key(const PerchTarget& target) {
    switch (target.kind) {
        case PerchKind::Home:
            return "home";
        case PerchKind::Pane:
            return "pane-" + target.pane_id;
        case PerchKind::Title:
            return "title";
        case PerchKind::Drives:
            return "drives";
    }
    return "home";
}

std::optional<PerchTarget> perch_target_from_key(std::string_view key) {
    if (key == "home") return PerchTarget::home();
    if (key == "title") return PerchTarget{PerchKind::Title, {}};
    if (key == "drives") return PerchTarget{PerchKind::Drives, {}};
    // The size test turns down a bare "pane-", so a parsed pane target has a nonempty id.
    if (key.starts_with("pane-") && key.size() > 5)
        return PerchTarget::pane(std::string(key.substr(5)));
    return std::nullopt;
}

uint64_t kind_display_ms(ToastKind kind) {
    switch (kind) {
        case ToastKind::Ok:
        case ToastKind::Info:
            return 5000;
        case ToastKind::Warn:
            return 8000;
        case ToastKind::Err:
            return kUntilDismissed;
    }
    return 5000;
}

uint64_t companion_seed(std::optional<uint64_t> unix_ns, uint32_t pid) {
    const uint64_t clock = unix_ns.value_or(0x9E3779B97F4A7C14ULL);
    // The process id lands in the upper 32 bits, so two processes that read the same clock value
    // still get different seeds.
    return (clock ^ (static_cast<uint64_t>(pid) << 32)) + 1;
}

CompanionState make_companion_state(bool pim_companion, bool pim_huffed, bool fly_to_target,
                                    bool reduced_motion, MonoTime now, uint64_t seed) {
    CompanionState c;
    c.random_state = seed;
    c.last_message_begun = now;
    c.last_notification = now;
    // The first blink falls 3000 to 6999 ms after now and the first wander 45000 to 89999 ms. Both
    // draws advance random_state, so swapping them changes what a given seed produces.
    c.next_blink = now + std::chrono::milliseconds(3000 + companion_next_random(c.random_state) % 4000);
    c.next_wander =
        now + std::chrono::milliseconds(45000 + companion_next_random(c.random_state) % 45000);
    c.shown = pim_companion && !pim_huffed;
    c.left_in_huff = pim_huffed;
    c.fly_to_target = fly_to_target;
    c.reduced_motion = reduced_motion;
    return c;
}

}  // namespace tovimar
