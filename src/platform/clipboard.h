#pragma once
// The system clipboard: file lists that other file managers read and write, and plain text. The
// formats are built and parsed here, without Qt; the UI target moves them to and from the real
// clipboard (on the UI thread only; workers post to it), and the workspace reaches it through a
// `ClipboardPort`, which tests replace.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/result.h"

namespace tovimar {

// What the clipboard held of the formats a file list can come in.
struct ClipboardPayload {
    std::optional<std::string> gnome_files;  // "x-special/gnome-copied-files"
    std::optional<std::string> uri_list;     // "text/uri-list"
    std::optional<std::string> kde_cut;      // "application/x-kde-cutselection"
    bool operator==(const ClipboardPayload&) const = default;
};

struct ClipboardFileList {
    std::vector<std::string> paths;
    bool cut = false;
    bool operator==(const ClipboardFileList&) const = default;
};

// MIME type → bytes for a file list: the uri-list (percent-encoded, CR LF), the GNOME "copy"/"cut"
// list, the KDE cut mark and the plain paths joined by LF. An empty list fails with "no path".
Result<std::map<std::string, std::string>> clipboard_file_formats(
    const std::vector<std::string>& paths, bool cut);

// The GNOME list first (first line "cut": a move); else the uri-list, cut when the KDE mark is
// "1"; non-"file:" URIs and other hosts are dropped. "no files in clipboard" when neither list
// is there, "clipboard file list is empty" when nothing local is left.
Result<ClipboardFileList> parse_clipboard_files(const ClipboardPayload& payload);

struct ClipboardPort {
    std::function<Status(const std::vector<std::string>& paths, bool cut)> write_files;
    std::function<Status(const std::string& text)> write_text;
    // None when there is no clipboard to open.
    std::function<std::optional<ClipboardPayload>()> read;
    std::function<void()> clear;
};

// The real clipboard's functions, implemented in the UI target.
Status set_clipboard_files(const std::vector<std::string>& paths, bool cut);
Status set_clipboard_text(const std::string& text);
std::optional<ClipboardPayload> read_clipboard_payload();
void clear_clipboard();
ClipboardPort system_clipboard_port();

// The file list on a port: "OpenClipboard failed" when the port has no clipboard, else as
// `parse_clipboard_files`.
Result<ClipboardFileList> read_clipboard_files(const ClipboardPort& port);

}  // namespace tovimar
