#include "ops/op_texts.h"

#include <cerrno>

#include "data/utf8_text.h"

namespace tovimar {

std::string target_exists_text(std::string_view path) {
    return "target already exists: " + utf8_lossy(path);
}

std::string path_missing_text() { return "path does not exist"; }

std::string trash_into_itself_text() { return "cannot move the app trash into itself"; }

std::string invalid_name_text(std::string_view name) { return "invalid name: " + utf8_lossy(name); }

std::string read_dir_failed_text(std::string_view error) {
    return "Cannot read local directory: " + utf8_lossy(error);
}

std::string op_error_text(const Error& error, std::string_view target) {
    if (error.code == EEXIST) return target_exists_text(target);
    return utf8_lossy(error.message);
}

}  // namespace tovimar
