#pragma once
// SHA-256 digests in lower-case hexadecimal.

#include <string>
#include <string_view>

#include "platform/result.h"

namespace tovimar {

std::string sha256_hex(std::string_view bytes);

// The digest of a regular file's contents, read in blocks; links are not followed.
Result<std::string> sha256_of_file(const std::string& path);

}  // namespace tovimar
