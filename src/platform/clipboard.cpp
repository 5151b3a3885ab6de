/*
 * Builds and parses clipboard file lists as plain text, leaving the encoding of URIs to file_uri.
 * Writing offers the same paths in four formats; reading takes the GNOME list, whose first line
 * also tells a cut from a copy, or else the uri-list with the separate KDE mark.
 */
#include "platform/clipboard.h"

#include "platform/file_uri.h"

namespace tovimar {

namespace {

// Skips entries that do not decode, without an error, so the result can be shorter than the input
// or empty.
std::vector<std::string> local_paths(const std::vector<std::string>& uris, size_t first) {
    std::vector<std::string> paths;
    for (size_t i = first; i < uris.size(); ++i) {
        if (std::optional<std::string> path = decode_file_uri(uris[i])) {
            paths.push_back(std::move(*path));
        }
    }
    return paths;
}

}  // namespace

Result<std::map<std::string, std::string>> clipboard_file_formats(
    const std::vector<std::string>& paths, bool cut) {
    if (paths.empty()) return Error{"no path"};
    std::string uris;
    std::string gnome = cut ? "cut" : "copy";
    std::string plain;
    for (const std::string& path : paths) {
        const std::string uri = encoded_file_uri(path);
        uris += uri + "\r\n";
        gnome += "\n" + uri;
        if (!plain.empty()) plain += '\n';
        plain += path;
    }
    return std::map<std::string, std::string>{
        {"text/uri-list", uris},
        {"x-special/gnome-copied-files", gnome},
        {"application/x-kde-cutselection", cut ? "1" : "0"},
        {"text/plain", plain},
    };
}

Result<ClipboardFileList> parse_clipboard_files(const ClipboardPayload& payload) {
    ClipboardFileList list;
    if (payload.gnome_files) {
        const std::vector<std::string> lines = uri_list_lines(*payload.gnome_files);
        list.cut = !lines.empty() && lines.front() == "cut";
        list.paths = local_paths(lines, 1);
    } else if (payload.uri_list) {
        list.cut = payload.kde_cut && uri_list_lines(*payload.kde_cut) == std::vector<std::string>{"1"};
        list.paths = local_paths(uri_list_lines(*payload.uri_list), 0);
    } else {
        return Error{"no files in clipboard"};
    }
    if (list.paths.empty()) return Error{"clipboard file list is empty"};
    return list;
}

Result<ClipboardFileList> read_clipboard_files(const ClipboardPort& port) {
    std::optional<ClipboardPayload> payload = port.read ? port.read() : std::nullopt;
    if (!payload) return Error{"OpenClipboard failed"};
    return parse_clipboard_files(*payload);
}

}  // namespace tovimar
