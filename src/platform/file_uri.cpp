/*
 * Converts between local paths and "file:" URIs byte by byte, with no assumption about the text
 * encoding of a path. Encoding cannot fail, while decoding gives none at the first thing it cannot
 * map to a local absolute path. The uri-list functions build on this: the text is split into
 * lines, and each line goes through the decoder. One bad line fails the whole list, so a caller
 * never acts on part of a selection.
 */
#include "platform/file_uri.h"

#include <cctype>

namespace tovimar {

namespace {

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The prefix must be given in lower case, since only the text's letters are folded.
bool starts_with_no_case(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

}  // namespace

std::string encoded_file_uri(std::string_view absolute_path) {
    static const char hex[] = "0123456789ABCDEF";
    std::string uri = "file://";
    // The bytes are taken as unsigned so that those above 127 give a table index from 0 to 15 when
    // shifted. A space (0x20) becomes "%20" and the two UTF-8 bytes of "é" become "%C3%A9".
    for (const unsigned char c : absolute_path) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~' ||
                           c == '/';
        if (plain) {
            uri.push_back(static_cast<char>(c));
        } else {
            uri.push_back('%');
            uri.push_back(hex[c >> 4]);
            uri.push_back(hex[c & 15]);
        }
    }
    return uri;
}

std::optional<std::string> url_scheme(std::string_view text) {
    const size_t colon = text.find(':');
    if (colon == 0 || colon == std::string_view::npos) return std::nullopt;
    std::string scheme;
    for (size_t i = 0; i < colon; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        const bool letter = std::isalpha(c) != 0;
        // A scheme starts with a letter and goes on with letters, digits, "+", "-" or ".". So
        // "dir/a:b" gives none because of its slash, although it has a colon.
        if (!letter && (i == 0 || (!std::isdigit(c) && c != '+' && c != '-' && c != '.'))) {
            return std::nullopt;
        }
        scheme.push_back(static_cast<char>(std::tolower(c)));
    }
    return scheme;
}

std::optional<std::string> decode_file_uri(std::string_view uri) {
    if (!starts_with_no_case(uri, "file:")) return std::nullopt;
    uri.remove_prefix(5);
    if (uri.starts_with("//")) {
        uri.remove_prefix(2);
        const size_t slash = uri.find('/');
        if (slash == std::string_view::npos) return std::nullopt;
        const std::string_view host = uri.substr(0, slash);
        if (!host.empty() && host != "localhost") return std::nullopt;
        uri.remove_prefix(slash);
    }
    if (!uri.starts_with('/')) return std::nullopt;
    std::string path;
    path.reserve(uri.size());
    for (size_t i = 0; i < uri.size(); ++i) {
        if (uri[i] != '%') {
            path.push_back(uri[i]);
            continue;
        }
        // Both digits must lie inside the text: "/a%4" has its "%" at 2 and size 4, so 2 + 2 >= 4
        // refuses it.
        if (i + 2 >= uri.size()) return std::nullopt;
        const int high = hex_value(uri[i + 1]);
        const int low = hex_value(uri[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        const char byte = static_cast<char>(high * 16 + low);
        // A NUL would cut the path short in system calls that take C strings, naming another file.
        if (byte == '\0') return std::nullopt;
        path.push_back(byte);
        i += 2;
    }
    return path;
}

std::vector<std::string> uri_list_lines(std::string_view text) {
    std::vector<std::string> lines;
    size_t start = 0;
    // The last line may lack a newline: its end is then the text's size, and start moves one past
    // that to leave the loop. An empty text makes one pass with a blank line, which is dropped.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string line(text.substr(start, end - start));
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && !line.starts_with('#')) lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

std::optional<std::vector<std::string>> local_uri_list_paths(std::string_view uri_list) {
    std::vector<std::string> paths;
    for (const std::string& uri : uri_list_lines(uri_list)) {
        std::optional<std::string> path = decode_file_uri(uri);
        if (!path) return std::nullopt;
        paths.push_back(std::move(*path));
    }
    if (paths.empty()) return std::nullopt;
    return paths;
}

}  // namespace tovimar
