#pragma once
// Archives for tests, made by real tools: python's zipfile, zip and bsdtar.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tovimar::testing {

// Runs a python3 script with its arguments; true when it exits 0.
bool run_python(const std::string& script, const std::vector<std::string>& args = {});

// A ZIP with each (name, content) deflated, in that order, by python's zipfile.
bool write_zip(const std::string& path,
               const std::vector<std::pair<std::string, std::string>>& entries);

// One entry of a ZIP written field by field: the name's bytes as given, the UTF-8 flag only when
// asked, the host that "made" it, its external attributes and extra fields.
struct CraftedZipEntry {
    std::string raw_name;
    std::string content;
    int host = 3;  // Unix
    uint32_t external_attributes = 0;
    bool utf8_flag = false;
    std::string extra;
};

// A ZIP of such entries, deflated, written by python's zipfile.
bool write_crafted_zip(const std::string& path, const std::vector<CraftedZipEntry>& entries);

// The Info-ZIP Unicode Path extra field (0x7075) for a raw name; `crc_of` is the name whose
// CRC it carries (the raw name itself for a field that belongs to it).
std::string unicode_path_extra(const std::string& crc_of, const std::string& utf8_name);

// Whether a program is on PATH.
bool have_program(const std::string& name);

}  // namespace tovimar::testing
