#pragma once
// The diagnostic trail of a run: the app log (`logs/monitor-<UTC stamp>.log`, tagged lines with
// CR LF) and the plain key log (`logs/pim-keys.log`). Every failure here is silent.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tovimar {

// Opens this run's app log in `logs_dir` (default: Data/logs) and writes the boot line.
// The first successful store wins for the whole process.
void open_app_log();
void open_app_log(const std::string& logs_dir, int64_t now_unix);

// Appends one tagged line to the app log; nothing when no log is open.
void log_line(std::string_view tag, std::string_view message);

// Appends `text` and LF to Data/logs/pim-keys.log.
void append_key_log(std::string_view text);
void append_key_log_in(const std::string& logs_dir, std::string_view text);

// For fatal-signal handlers: appends "<tag> <message>" and then, when `frames` is given, the
// symbols of those frames, using only async-signal-safe calls. Nothing when no log is open.
void log_line_from_signal_handler(const char* tag, const char* message, void* const* frames,
                                  int frame_count);

// Full path of the open app log, if any.
std::optional<std::string> app_log_path();

// One app-log line without its CR LF.
std::string format_log_line(double elapsed_seconds, int64_t wall_unix_seconds, std::string_view tag,
                            std::string_view message);

// "monitor-YYYYMMDD-HHMMSS.log".
std::string app_log_file_name(int64_t now_unix);

struct KeystrokeRecord {
    std::string key;                   // the key's name ("a", "enter", "f2")
    std::optional<std::string> typed;  // the character it types, if any
    bool ctrl = false;
    bool shift = false;
    bool alt = false;
    std::vector<std::string> contexts;  // key contexts from the window root to the focus
    bool password_focus = false;        // a password input has the focus: mask what was typed
};

// "key=… char=… ctrl=… shift=… alt=… ctx=[…]"
std::string format_key_line(const KeystrokeRecord& stroke);

// "action=… ctx=[…]"; "<none>" when no action matched.
std::string format_key_action_line(const std::optional<std::string>& action,
                                   const std::vector<std::string>& contexts);

// Test seam: forget the process-wide log so a test can open another.
void reset_app_log_for_tests();

}  // namespace tovimar
