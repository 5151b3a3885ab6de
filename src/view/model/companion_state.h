#pragma once
// What the mascot companion holds: where it perches, what it says and what it is doing. Plain data;
// the operations live in the companion_* files beside this one and all take the current instant.

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "ops/notifications.h"

namespace tovimar {

enum class PerchKind : uint8_t { Home, Pane, Title, Drives };

// Where the mascot lands.
struct PerchTarget {
    PerchKind kind = PerchKind::Home;
    std::string pane_id;  // only for Pane
    bool operator==(const PerchTarget&) const = default;

    static PerchTarget home() { return {}; }
    static PerchTarget pane(std::string id) { return {PerchKind::Pane, std::move(id)}; }
};

// "home", "pane-{id}", "title", "drives".
std::string perch_target_anchor_key(const PerchTarget& target);
// The reverse; none for a key that names no target.
std::optional<PerchTarget> perch_target_from_key(std::string_view key);

// One thing the mascot says.
struct CompanionMessage {
    std::optional<uint64_t> undo_history_id;
    std::optional<uint64_t> display_ms;  // overrides the kind's; 0 = until dismissed
    std::string text;
    std::string detail;
    PerchTarget target;
    std::string gesture;
    bool offer_restart = false;
    bool offer_settings = false;
    bool short_line = false;
    ToastKind kind = ToastKind::Info;
};

inline constexpr uint64_t kUntilDismissed = UINT64_MAX;

// Success and Info 5000 ms, Warning 8000 ms, Error until dismissed.
uint64_t kind_display_ms(ToastKind kind);

enum class CompanionPhase : uint8_t { Hidden = 0, Home = 1, Perched = 2, Flying = 3, FlyingOff = 4 };

struct CompanionPoint {
    float x = 0;
    float y = 0;
    bool operator==(const CompanionPoint&) const = default;
};

using CompanionMs = std::chrono::duration<double, std::milli>;

inline double ms_between(MonoTime from, MonoTime to) {
    return std::chrono::duration_cast<CompanionMs>(to - from).count();
}

struct CompanionBubble {
    CompanionMessage message;
    MonoTime shown_at;
    MonoTime::duration paused_total{};
    std::optional<MonoTime> paused_since;
    uint64_t display_ms = kUntilDismissed;
};

struct CompanionFlight {
    MonoTime start;
    CompanionPoint from, control1, control2, to;
    float duration_ms = 0;
    float flap_ms = 0;
    bool fly_off = false;
    bool fast = false;
};

struct DelayedMessage {
    CompanionMessage message;
    MonoTime due;
};

struct CompanionGesture {
    std::string name;
    MonoTime start;
};

struct FlyOffDue {
    MonoTime at;
    float x = 0;
};

enum class JumpStage : uint8_t { FadeOut, FadeIn };

// The reduced-motion stand-in for a flight: vanish, then show at the target.
struct CompanionJump {
    MonoTime start;
    JumpStage stage = JumpStage::FadeOut;
};

inline constexpr size_t kCompanionQueueMax = 3;

struct CompanionState {
    std::optional<CompanionBubble> bubble;
    std::optional<CompanionMessage> waiting;
    std::optional<DelayedMessage> delayed;
    std::deque<CompanionMessage> queue;  // at most kCompanionQueueMax
    PerchTarget perch;
    MonoTime last_message_begun;
    MonoTime last_notification;
    MonoTime next_blink;
    MonoTime next_wander;
    std::optional<MonoTime> last_click;
    std::optional<CompanionFlight> flight;
    std::optional<MonoTime> blink_end;
    std::optional<MonoTime> return_home_at;
    std::optional<FlyOffDue> fly_off_at;
    std::optional<CompanionJump> jump;
    std::optional<CompanionGesture> gesture;
    std::string last_click_gesture;
    uint64_t random_state = 1;
    std::optional<CompanionPoint> position;  // feet: x the centre, y the bottom
    float bank = 0;
    uint32_t click_streak = 0;
    uint32_t overflow_count = 0;
    uint32_t frames_waiting_for_home = 0;
    bool huff_said = false;
    bool stomp_said = false;
    bool shown = false;
    bool left_in_huff = false;
    bool fly_to_target = true;
    bool reduced_motion = false;
    bool asleep = false;
    bool busy = false;
    bool overlay_open = false;
    bool concern = false;
    bool greet_pending = false;
    bool truce = false;
    uint8_t annoyance = 0;  // 0 calm, 1 huffy, 2 stomping
    CompanionPhase phase = CompanionPhase::Hidden;
    std::optional<CompanionPoint> look;  // pupil offset towards a pointer near the head
    bool task_running = false;           // the companion task's started flag
};

// The seed of the random source: the wall clock in ns since 1970 (a fixed constant before it)
// mixed with the process id.
uint64_t companion_seed(std::optional<uint64_t> unix_ns, uint32_t pid);

// A companion as the workspace makes it; `seed` as `companion_seed` gives it.
CompanionState make_companion_state(bool pim_companion, bool pim_huffed, bool fly_to_target,
                                    bool reduced_motion, MonoTime now, uint64_t seed);

}  // namespace tovimar
