#pragma once
// Percent-encoded "file://" URIs for other programs (D-Bus, desktop entries, uri-lists).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tovimar {

// "file://" + the absolute path with every byte outside A–Z a–z 0–9 "-._~/" written "%XX".
std::string encoded_file_uri(std::string_view absolute_path);

// The local path a "file:" URI names, its "%XX" decoded to the exact bytes: "file:///p",
// "file://localhost/p" and "file:/p". None for another scheme, another host, a path that is not
// absolute, a malformed escape or a decoded NUL.
std::optional<std::string> decode_file_uri(std::string_view uri);

// The lower-cased scheme of a URL ("https" of "HTTPS://x", "mailto" of "mailto:a@b"); none for a
// path or any text without a scheme before its ":".
std::optional<std::string> url_scheme(std::string_view text);

// The lines of a uri-list or file list, CR LF or LF, without blank lines and "#" comments.
std::vector<std::string> uri_list_lines(std::string_view text);

// The local paths of a uri-list, each decoded to its bytes; none when it names nothing or
// anything that is not a local file ("http:", another host).
std::optional<std::vector<std::string>> local_uri_list_paths(std::string_view uri_list);

}  // namespace tovimar
