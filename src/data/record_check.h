#pragma once
// The start-up check of the files the user's state lives in: one that cannot be read is moved
// aside before anything overwrites it, and the user is told once which file, why and where the
// copy is.

#include <cstdint>
#include <string>
#include <vector>

namespace tovimar {

struct UnreadableRecord {
    std::string file;    // the record's path
    std::string reason;  // why it did not read; a wrong type names its key
    std::string kept;    // where the file was moved; "" when it could not be moved
};

// Checks the settings, session and remote bookmarks files; each that is there but does not read is
// moved to `<file>.unreadable-<stamp>` and logged once.
std::vector<UnreadableRecord> set_aside_unreadable_records(int64_t now_unix);

// "{file} could not be read ({reason}); kept as {copy}", translated, with the names of the file
// and of its copy (which lies beside it).
std::string unreadable_record_notice(const UnreadableRecord& record);

}  // namespace tovimar
