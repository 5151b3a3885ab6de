#pragma once
// Percent-encoded "file://" URIs for other programs (D-Bus, desktop entries, uri-lists).

#include <string>
#include <string_view>

namespace tovimar {

// "file://" + the absolute path with every byte outside A–Z a–z 0–9 "-._~/" written "%XX".
std::string encoded_file_uri(std::string_view absolute_path);

}  // namespace tovimar
