#pragma once
// libarchive's text for the last failure on a handle.

#include <archive.h>

#include <string>

namespace tovimar {

inline std::string libarchive_error_text(archive* handle) {
    const char* text = archive_error_string(handle);
    return text ? text : "unknown error";
}

}  // namespace tovimar
