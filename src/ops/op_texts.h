#pragma once
// The texts that file operations report, written in English and looked up for the current
// language.

#include <string>
#include <string_view>

#include "platform/result.h"

namespace tovimar {

std::string target_exists_text(std::string_view path);
std::string path_missing_text();
std::string trash_into_itself_text();
std::string invalid_name_text(std::string_view name);
std::string read_dir_failed_text(std::string_view error);

// A failure as text (UTF-8): a taken target (EEXIST) names `target`, anything else keeps the
// system's message.
std::string op_error_text(const Error& error, std::string_view target);

}  // namespace tovimar
