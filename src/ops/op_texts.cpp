/*
 * Builds the messages, passing paths, names and system texts through to_valid_utf8 first, since a
 * Linux file name may hold bytes that are not UTF-8.
 */
#include "ops/op_texts.h"

#include <cerrno>

#include "data/translation.h"
#include "data/utf8.h"

namespace tovimar {

std::string target_exists_text(std::string_view path) {
    return tr_positional("target already exists: {}", {to_valid_utf8(path)});
}

std::string path_missing_text() { return "path does not exist"; }  // shown untranslated

std::string trash_into_itself_text() { return tr("cannot move the app trash into itself"); }

std::string invalid_name_text(std::string_view name) {
    return tr_positional("invalid name: {}", {to_valid_utf8(name)});
}

std::string read_dir_failed_text(std::string_view error) {
    return tr_named("Cannot read local directory: {e}", {{"e", to_valid_utf8(error)}});
}

std::string op_error_text(const Error& error, std::string_view target) {
    // The code alone decides: EEXIST drops the error's own message, and any other code leaves
    // `target` unused.
    if (error.code == EEXIST) return target_exists_text(target);
    return to_valid_utf8(error.message);
}

}  // namespace tovimar
