#pragma once
// What the workspace tells the user: toast cards and the operation history. Every operation takes
// the current instant, so tests drive the clock.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tovimar {

enum class ToastKind : uint8_t { Ok = 0, Info = 1, Warn = 2, Err = 3 };

// "Ok", "Info", "Warn", "Err".
std::string_view toast_kind_word(ToastKind kind);

using MonoTime = std::chrono::steady_clock::time_point;

// Both clocks a notification needs: the monotonic one ages toasts, the wall one stamps history.
struct NoteNow {
    MonoTime mono;
    int64_t unix_seconds = 0;
};

// Both clocks as they read now.
NoteNow note_now();

struct Toast {
    std::optional<uint64_t> history_id;  // the card of an undoable operation shows Undo
    MonoTime created;
    std::string title;
    std::string body;
    uint64_t id = 0;
    ToastKind kind = ToastKind::Info;
};

struct HistoryEntry {
    uint64_t id = 0;
    std::string time_text;  // "HH:MM" in the machine's local time zone
    std::string title;
    std::string detail;
    int64_t day = 0;  // local day number since 1970-01-01
    bool undoable = false;
    bool undone = false;
};

// A notification that was meant for the mascot and is shown as a toast instead.
struct PendingNotification {
    std::optional<uint64_t> history_id;
    std::string text;
    std::string detail;
    ToastKind kind = ToastKind::Info;
};

// A notification offered to the mascot before it becomes a card.
struct RelayedNotification {
    ToastKind kind = ToastKind::Info;
    std::string_view title;
    std::string_view body;
    std::optional<uint64_t> history_id;
    bool offer_restart = false;  // the update notice
    std::string_view pim_detail;  // the mascot's second line, when it is not `body`
};

// True when the mascot took the notification (no card is made).
using NotificationRelay = std::function<bool(const RelayedNotification&, NoteNow)>;

class Notifications {
public:
    static constexpr size_t kMaxToasts = 4;
    static constexpr size_t kMaxHistory = 128;
    static constexpr std::chrono::seconds kToastLife{5};

    // Raises one notification as a toast card, keeping at most four: the oldest card that is not
    // an error goes first.
    void push_toast(ToastKind kind, std::string_view title, std::string_view body, NoteNow now);

    // The update notice: its bubble offers "Restart now" under `pim_detail`; a card shows
    // `card_body` instead.
    void push_update_notice(std::string_view title, std::string_view card_body,
                            std::string_view pim_detail, NoteNow now);

    // Where notifications go first; none: always cards.
    void set_relay(NotificationRelay relay) { relay_ = std::move(relay); }

    // Turns notifications the mascot will not speak into cards; no limit of four here.
    void push_notifications(const std::vector<PendingNotification>& messages, NoteNow now);

    // Drops every non-error card at least five whole seconds old; true while any card remains,
    // which is when the ageing loop goes on.
    bool age_toasts(MonoTime now);

    // Removes the card the user closed.
    void close_toast(uint64_t toast_id);

    // The status line's text; recorded in the history unless blank or a repeat.
    void set_status_message(std::string_view text, NoteNow now);
    void record_status_history(std::string_view text, NoteNow now);

    // Appends a finished operation and, unless `popover_open`, its notification (Ok without a
    // detail, Warn with one; the card of an undoable operation carries its history id).
    uint64_t record_finished_op(std::string_view title, std::string_view detail, bool undoable,
                                bool popover_open, NoteNow now);

    // Sets `undone` of that entry; nothing when there is none.
    void set_undo_row_flag(uint64_t history_id, bool undone);

    // Empties the operation history; the entry counter goes on.
    void clear_history() { history_.clear(); }

    const std::vector<Toast>& toasts() const { return toasts_; }
    const std::vector<HistoryEntry>& history() const { return history_; }
    const std::string& status_message() const { return status_; }

private:
    void add_toast(const RelayedNotification& note, NoteNow now);
    uint64_t append_history(std::string_view title, std::string_view detail, bool undoable,
                            int64_t unix_seconds);

    NotificationRelay relay_;
    std::vector<Toast> toasts_;
    std::vector<HistoryEntry> history_;
    std::string status_;
    uint64_t toast_counter_ = 0;
    uint64_t history_counter_ = 0;
};

// "HH:MM" and the day number of `unix_seconds` in the machine's local time zone.
struct LocalStamp {
    std::string time_text;
    int64_t day = 0;
};
LocalStamp local_stamp(int64_t unix_seconds);

}  // namespace tovimar
