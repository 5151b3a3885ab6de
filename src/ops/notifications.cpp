/*
 * Keeps two lists, the cards now shown and the history of operations, and feeds both from the same
 * calls. A finished operation enters the history first, and its new id then travels with the card,
 * so that Undo can find the entry. Cards raised one at a time pass through add_toast, which logs
 * the notification, offers it to the relay and trims the list. Nothing here takes a lock, so calls
 * must come from one thread at a time.
 */
#include "ops/notifications.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string>

#include "data/app_log.h"
#include "data/clock.h"
#include "data/utf8.h"

namespace tovimar {

std::string_view toast_kind_word(ToastKind kind) {
    switch (kind) {
        case ToastKind::Ok:
            return "Ok";
        case ToastKind::Info:
            return "Info";
        case ToastKind::Warn:
            return "Warn";
        case ToastKind::Err:
            return "Err";
    }
    // Reached only by a value that is none of the four kinds, which a cast can make.
    return "Info";
}

NoteNow note_now() {
    return NoteNow{std::chrono::steady_clock::now(), static_cast<int64_t>(unix_time_now())};
}

LocalStamp local_stamp(int64_t unix_seconds) {
    // Instants before 1970 count as 0, so only a zone west of UTC can bring the local seconds
    // below zero.
    const time_t t = static_cast<time_t>(std::max<int64_t>(unix_seconds, 0));
    struct tm local {};
    localtime_r(&t, &local);
    const int64_t local_seconds = static_cast<int64_t>(t) + local.tm_gmtoff;
    int64_t day = local_seconds / 86400;
    // Division rounds towards zero, but a day number must round down: second 0 at five hours west
    // is -18000, which divides to 0 and belongs to day -1.
    if (local_seconds < 0 && local_seconds % 86400 != 0) --day;
    char text[8];
    std::snprintf(text, sizeof text, "%02d:%02d", local.tm_hour, local.tm_min);
    return {text, day};
}

void Notifications::add_toast(const RelayedNotification& note, NoteNow now) {
    const uint64_t id = ++toast_counter_;
    log_line("toast", std::string(toast_kind_word(note.kind)) + " " + std::string(note.title) +
                          " | " + std::string(note.body));
    // When the relay takes the notification, its id is used up and its log line written all the
    // same. The views point into the caller's text, so a relay that keeps them must copy.
    if (relay_ && relay_(note, now)) return;
    toasts_.push_back(Toast{note.history_id, now.mono, std::string(note.title),
                            std::string(note.body), id, note.kind});
    // A loop, since push_notifications may have left more than four: six cards and this one make
    // seven, and three go. When only errors are left, the oldest error goes.
    while (toasts_.size() > kMaxToasts) {
        auto victim = std::find_if(toasts_.begin(), toasts_.end(),
                                   [](const Toast& t) { return t.kind != ToastKind::Err; });
        toasts_.erase(victim == toasts_.end() ? toasts_.begin() : victim);
    }
}

void Notifications::push_toast(ToastKind kind, std::string_view title, std::string_view body,
                               NoteNow now) {
    add_toast({kind, title, body, std::nullopt, false}, now);
}

void Notifications::push_update_notice(std::string_view title, std::string_view card_body,
                                       std::string_view pim_detail, NoteNow now) {
    add_toast({ToastKind::Info, title, card_body, std::nullopt, true, pim_detail}, now);
}

void Notifications::push_notifications(const std::vector<PendingNotification>& messages,
                                       NoteNow now) {
    // Made into cards directly, past the relay and the log line; add_toast trims a surplus the
    // next time it makes a card.
    for (const PendingNotification& m : messages) {
        toasts_.push_back(
            Toast{m.history_id, now.mono, m.text, m.detail, ++toast_counter_, m.kind});
    }
}

bool Notifications::age_toasts(MonoTime now) {
    // The cast drops fractions: 4.9 s counts as 4 and stays, 5.0 s goes. An error stays until it
    // is closed or pushed out by the limit, and keeps the result true meanwhile.
    std::erase_if(toasts_, [now](const Toast& t) {
        return t.kind != ToastKind::Err &&
               std::chrono::duration_cast<std::chrono::seconds>(now - t.created) >= kToastLife;
    });
    return !toasts_.empty();
}

void Notifications::close_toast(uint64_t toast_id) {
    std::erase_if(toasts_, [toast_id](const Toast& t) { return t.id == toast_id; });
}

uint64_t Notifications::append_history(std::string_view title, std::string_view detail,
                                       bool undoable, int64_t unix_seconds) {
    const uint64_t id = ++history_counter_;
    log_line("op", "#" + std::to_string(id) + " " + std::string(title) + " | " +
                       std::string(detail) + " | undoable=" + (undoable ? "true" : "false"));
    LocalStamp stamp = local_stamp(unix_seconds);
    history_.push_back(HistoryEntry{id, std::move(stamp.time_text), std::string(title),
                                    std::string(detail), stamp.day, undoable, false});
    // One entry comes in per call, so removing one holds the list at 128.
    if (history_.size() > kMaxHistory) history_.erase(history_.begin());
    return id;
}

void Notifications::set_status_message(std::string_view text, NoteNow now) {
    status_ = text;
    record_status_history(text, now);
}

void Notifications::record_status_history(std::string_view text, NoteNow now) {
    if (trim_white_space(text).empty()) return;
    // Only the newest entry is compared, so A, B, A makes three entries. The title of a finished
    // operation counts as a repeat too.
    if (!history_.empty() && history_.back().title == text) return;
    append_history(text, "", false, now.unix_seconds);
}

uint64_t Notifications::record_finished_op(std::string_view title, std::string_view detail,
                                           bool undoable, bool popover_open, NoteNow now) {
    const uint64_t id = append_history(title, detail, undoable, now.unix_seconds);
    if (!popover_open) {
        add_toast({detail.empty() ? ToastKind::Ok : ToastKind::Warn, title, detail,
                   undoable ? std::optional<uint64_t>(id) : std::nullopt, false},
                  now);
    }
    return id;
}

void Notifications::set_undo_row_flag(uint64_t history_id, bool undone) {
    for (HistoryEntry& e : history_) {
        if (e.id == history_id) e.undone = undone;
    }
}

}  // namespace tovimar
