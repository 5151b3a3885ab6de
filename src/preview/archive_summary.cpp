/*
 * Builds the preview text of an archive and, for ZIP files, the list of entry names that goes with
 * it. One bounded read of the file's start serves the signature tests and the fallback name scan,
 * while the ZIP directory is read from the path separately. Both ZIP sources end in a
 * ZipEntryScan, so the lines after them are written once. An unknown format is no error and gets a
 * line of its own; a failed prefix read is the one failure passed on.
 */
#include "preview/archive_summary.h"

#include "data/translation.h"
#include "data/utf8.h"
#include "ops/zip_reader.h"
#include "preview/file_prefix.h"
#include "preview/preview_kind.h"
#include "preview/preview_limits.h"
#include "preview/summary_lines.h"
#include "preview/zip_entry_scan.h"

namespace tovimar {

namespace {

// The count covers the whole directory, while the names stop at the cap and skip empty ones. With
// a cap of 100, 250 named entries give a count of 250 and 100 names.
ZipEntryScan zip_directory_names(const std::vector<ArchiveEntry>& entries) {
    ZipEntryScan scan;
    scan.count = entries.size();
    for (const ArchiveEntry& entry : entries) {
        if (scan.names.size() == kZipNamesKept) break;
        if (!entry.name.empty()) scan.names.push_back(to_valid_utf8(entry.name));
    }
    return scan;
}

}  // namespace

Result<ArchiveSummary> archive_preview_text(const std::string& path) {
    const auto prefix = read_file_prefix(path, kSummaryPrefixBytes);
    if (!prefix) return prefix.error();
    const std::string_view bytes = prefix->bytes;
    const std::string extension = preview_extension_text(path);
    ArchiveSummary summary;
    std::vector<std::string> lines{tr_named("archive - .{ext}", {{"ext", extension}}),
                                   size_line(prefix->file_size)};
    // The directory reader first, so a self-extractor, a ZIP64 archive and Info-ZIP Unicode names
    // list as the pane lists them; the byte scan for what it cannot read.
    Result<std::vector<ArchiveEntry>> directory = read_zip_central_directory(path);
    if (directory || starts_with_zip_signature(bytes)) {
        ZipEntryScan scan = directory ? zip_directory_names(*directory) : scan_zip_entry_names(bytes);
        const std::string count = std::to_string(scan.count);
        lines.push_back("format: ZIP family (jar/apk etc.)");
        lines.push_back(
            tr_named("central directory entries (scanned): {count}", {{"count", count}}));
        if (scan.names.size() < scan.count) {
            const std::string shown = std::to_string(scan.names.size());
            lines.push_back(tr_named("showing first {shown} of ~{count} entries",
                                     {{"shown", shown}, {"count", count}}));
        }
        // Moved out only here, because the lines above still need the number of names.
        summary.entry_names = std::move(scan.names);
    } else if (bytes.starts_with("7z\xBC\xAF\x27\x1C")) {
        lines.push_back("format: 7z");
        lines.push_back("(7z listing needs a dedicated parser; metadata only)");
    } else if (bytes.starts_with("Rar!\x1A\x07")) {
        lines.push_back("format: RAR");
        lines.push_back("(RAR listing needs a dedicated parser; metadata only)");
    } else if (bytes.size() >= 262 && bytes.substr(257, 5) == "ustar") {
        // The tar magic is 5 bytes at offset 257, so 262 bytes must be there. The size test runs
        // first because substr throws when its start lies past the end.
        lines.push_back("format: tar");
        lines.push_back("(full tar listing deferred; metadata only)");
    } else if (bytes.starts_with("\x1F\x8B")) {
        lines.push_back("format: gzip");
    } else {
        lines.push_back("format: not recognized from header (can still open with system)");
    }
    if (prefix->truncated) lines.push_back(first_scanned_line());
    lines.push_back("");
    lines.push_back("Enter / Open hands off to the system association.");
    summary.text = join_lines(lines);
    return summary;
}

}  // namespace tovimar
