#pragma once
// The start of a text file as shown text, remembered for the last file asked for.

#include <string>

#include "platform/result.h"

namespace tovimar {

struct TextPreview {
    std::string text;  // valid UTF-8; invalid bytes (a character cut at the end) are U+FFFD
    bool truncated = false;
};

// The first 65,536 bytes. Asking again for the same unchanged file (same path and modification
// time to the nanosecond) reads nothing. A FIFO, socket or device gives an empty text. Fails with
// "cannot read: {e}". Safe on any thread.
Result<TextPreview> text_preview(const std::string& path);

}  // namespace tovimar
