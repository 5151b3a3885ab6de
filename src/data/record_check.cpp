/*
 * Reads and parses three record files, moves each one that fails aside, and builds the text that
 * tells the user about it. The parsed values are thrown away; only the errors are used. One table
 * pairs each path with its parser, and the loop turns each failure into a record whose `kept`
 * field later decides which notice is shown.
 */
#include "data/record_check.h"

#include <functional>
#include <optional>

#include "data/app_log.h"
#include "data/app_settings.h"
#include "data/data_paths.h"
#include "data/session.h"
#include "data/translation.h"
#include "data/unreadable_copy.h"
#include "data/utf8.h"
#include "platform/fs.h"
#include "platform/paths.h"
#include "remote/remote_bookmarks.h"

namespace tovimar {
namespace {

// A parser's message quotes the text it stopped at, which may be huge or not UTF-8.
constexpr size_t kMaxReasonBytes = 240;

// A longer message is cut at 240 bytes or a little before: the loop steps back over UTF-8
// continuation bytes so that no character is split. A three-byte character starting at byte 239
// moves the cut from 240 to 239 and is dropped whole.
std::string shown_reason(std::string_view message) {
    if (message.size() <= kMaxReasonBytes) return to_valid_utf8(message);
    size_t cut = kMaxReasonBytes;
    while (cut > 0 && (static_cast<unsigned char>(message[cut]) & 0xC0) == 0x80) --cut;
    return to_valid_utf8(message.substr(0, cut)) + "…";
}

// Nothing when the file is missing or reads; else why it does not read.
std::optional<std::string> read_problem(const std::string& path,
                                        const std::function<Status(std::string_view)>& parse) {
    // A file that is not there is no problem, so it is neither moved nor reported.
    if (!path_exists_no_follow(path)) return std::nullopt;
    Result<std::string> text = read_whole_file(path);
    if (!text) return shown_reason(text.error().message);
    if (Status parsed = parse(*text); !parsed) return shown_reason(parsed.error().message);
    return std::nullopt;
}

}  // namespace

std::vector<UnreadableRecord> set_aside_unreadable_records(int64_t now_unix) {
    // The lambdas bring parsers with different result types to one Status signature, so that one
    // loop can run them all.
    const std::pair<std::string, std::function<Status(std::string_view)>> records[] = {
        {app_settings_path(),
         [](std::string_view text) -> Status {
             if (Result<AppSettings> s = parse_app_settings(text); !s) return s.error();
             return {};
         }},
        {session_path(),
         [](std::string_view text) -> Status {
             if (Result<SessionState> s = parse_session(text); !s) return s.error();
             return {};
         }},
        {remote_bookmarks_path(),
         [](std::string_view text) -> Status {
             if (Result<std::vector<RemoteBookmark>> b = parse_remote_bookmarks(text); !b)
                 return b.error();
             return {};
         }},
    };
    std::vector<UnreadableRecord> found;
    for (const auto& [path, parse] : records) {
        std::optional<std::string> problem = read_problem(path, parse);
        if (!problem) continue;
        // `kept` starts empty and is filled only when the move succeeds. A failed move is logged,
        // and the record is still returned to the caller.
        UnreadableRecord record{path, std::move(*problem), {}};
        Result<std::string> kept = move_unreadable_aside(path, now_unix);
        if (kept) {
            record.kept = std::move(kept).value();
            log_line("records", path + " could not be read (" + record.reason + "); kept as " +
                                    record.kept);
        } else {
            log_line("records", path + " could not be read (" + record.reason +
                                    "); keeping it aside failed: " + kept.error().message);
        }
        found.push_back(std::move(record));
    }
    return found;
}

std::string unreadable_record_notice(const UnreadableRecord& record) {
    // Names only, so the status line shows the reason; the copy lies beside the file.
    const std::string file = PathRules::last_component(record.file);
    if (record.kept.empty()) {
        return tr_named("{file} could not be read ({reason})",
                        {{"file", file}, {"reason", record.reason}});
    }
    return tr_named("{file} could not be read ({reason}); kept as {copy}",
                    {{"file", file},
                     {"reason", record.reason},
                     {"copy", PathRules::last_component(record.kept)}});
}

}  // namespace tovimar
