#pragma once
// Archives for tests, made by real tools: python's zipfile, zip and bsdtar.

#include <string>
#include <utility>
#include <vector>

namespace tovimar::testing {

// Runs a python3 script with its arguments; true when it exits 0.
bool run_python(const std::string& script, const std::vector<std::string>& args = {});

// A ZIP with each (name, content) deflated, in that order, by python's zipfile.
bool write_zip(const std::string& path,
               const std::vector<std::pair<std::string, std::string>>& entries);

// Whether a program is on PATH.
bool have_program(const std::string& name);

}  // namespace tovimar::testing
