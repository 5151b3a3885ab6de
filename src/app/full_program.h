#pragma once
// `tovimar` is a small entry without the window toolkit: it answers the console roles itself, so
// a query costs process start plus the query, and hands every other start to the full program
// beside it with the same arguments.

#include <optional>
#include <string>
#include <vector>

namespace tovimar {

inline constexpr const char* full_program_name = "tovimar-app";

// True when `args` ask for `--index-status` or `--index-query` and for no role the start tests
// before those.
bool console_answers(const std::vector<std::string>& args);

// The full program in the folder of `entry` (the entry's own path).
std::string full_program_beside(const std::string& entry);

// Replaces this process with `program`, same arguments; on failure says why on standard error
// and gives 127.
int exec_full_program(const std::string& program, char** argv);

}  // namespace tovimar
