#pragma once
// The file a file-chooser caller reads the chosen paths from.

#include <string>
#include <string_view>

#include "platform/result.h"

namespace tovimar {

// Creates the folder holding `path` with its parents ("create dir failed: {e}"), then writes
// `content`: a missing or regular file is replaced atomically; an existing FIFO or device (a
// caller's pipe, /dev/stdout) is written in place, and a FIFO nobody reads fails at once instead
// of blocking. A write failure is said through `write_failure` ("write chooser-file failed: {e}").
Status write_chooser_file(const std::string& path, std::string_view content,
                          std::string_view write_failure);

}  // namespace tovimar
