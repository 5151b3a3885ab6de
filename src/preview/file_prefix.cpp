/*
 * Wraps the read of a file's start as a `Result`, turning a failed open or read into a translated
 * message.
 */
#include "preview/file_prefix.h"

#include "data/translation.h"
#include "preview/file_start.h"

namespace tovimar {

Result<FilePrefix> read_file_prefix(const std::string& path, size_t limit) {
    auto read = read_file_start(path, limit);
    if (const auto* failed = std::get_if<FileStartFailure>(&read)) {
        const char* key =
            failed->step == FileStartFailure::Step::Open ? "cannot open: {e}" : "cannot read: {e}";
        return Error{tr_named(key, {{"e", failed->system_text}})};
    }
    auto& start = std::get<FileStart>(read);
    if (start.size == 0) return Error{"empty file"};
    // The last field is true only past the limit: with 4096, size 4096 gives false and 4097 true.
    return FilePrefix{std::move(start.bytes), start.size, start.size > limit};
}

}  // namespace tovimar
