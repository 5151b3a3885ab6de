/*
 * Builds the text summary of one Office file in a single pass. The size query comes first, and a
 * legacy binary extension returns right after it without the content being read. Other files have
 * a bounded prefix loaded and, when it carries a ZIP signature, its entry names scanned. The
 * extension then picks at most one of the line builders, which append to a shared list of lines in
 * display order; the list is joined at the end. Only the document builder goes back to the file
 * itself, while the sheet and slide builders work from the scanned names.
 */
#include "preview/office_summary.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <system_error>
#include <vector>

#include "data/translation.h"
#include "data/unicode_case.h"
#include "preview/file_prefix.h"
#include "preview/office_document_text.h"
#include "preview/preview_kind.h"
#include "preview/preview_limits.h"
#include "preview/preview_size_text.h"
#include "preview/summary_lines.h"
#include "preview/zip_entry_scan.h"

namespace tovimar {
namespace {

// Expects the lower-cased extension that preview_extension_text gives, since the comparisons are
// exact. The returned views point at literals, so they stay valid for any caller.
std::string_view kind_word(std::string_view extension) {
    if (extension == "docx" || extension == "odt") return "Word / document";
    if (extension == "xlsx" || extension == "ods") return "Excel / spreadsheet";
    if (extension == "pptx" || extension == "odp") return "PowerPoint / presentation";
    return "Office";
}

// The scanned names passing `keep` (tested on the lower-cased name), at most `limit`.
std::vector<std::string> names_where(const std::vector<std::string>& names, size_t limit,
                                     const std::function<bool(const std::string&)>& keep) {
    std::vector<std::string> kept;
    for (const auto& name : names) {
        // The limit is tested first, so once it is reached the remaining names are neither
        // lower-cased nor passed to `keep`. The name is stored in its own spelling and scan order;
        // lower case serves the test alone.
        if (kept.size() < limit && keep(to_lower_ascii(name))) kept.push_back(name);
    }
    return kept;
}

void add_sample_parts(std::vector<std::string>& lines, const std::vector<std::string>& parts) {
    // An empty list adds no heading either, so a file without matching parts shows no dangling
    // "sample parts:".
    if (parts.empty()) return;
    lines.push_back("sample parts:");
    for (const auto& part : parts) lines.push_back("  - " + part);
}

void add_document_text(std::vector<std::string>& lines, const std::string& path,
                       const ZipEntryScan& scan) {
    // Reads from the path again instead of using the loaded prefix. The scan matters only on
    // failure, where it helps to explain why there is no text.
    const auto document = office_document_text(path);
    if (document) {
        lines.push_back("");
        lines.push_back("-- Text preview --");
        if (document->truncated) lines.push_back("(truncated to ~4KB)");
        lines.push_back(document->text);
        return;
    }
    lines.push_back(tr_named("text preview: {e}", {{"e", document.error().message}}));
    // Looks for the part that would hold the text: word/document.xml in a DOCX, content.xml in an
    // ODT. If it was seen, the compression hint follows the error; if the file is not a ZIP, the
    // scan has no names and the error stands alone.
    const bool parts_seen = std::any_of(scan.names.begin(), scan.names.end(), [](const auto& name) {
        return name.find("word/document.xml") != std::string::npos ||
               name.find("content.xml") != std::string::npos;
    });
    if (parts_seen) {
        lines.push_back(
            "(document XML parts detected, but only stored and DEFLATE-compressed entries can be "
            "inflated here)");
    }
}

void add_sheet_lines(std::vector<std::string>& lines, const ZipEntryScan& scan) {
    const size_t sheets =
        names_where(scan.names, SIZE_MAX, [](const std::string& name) {
            // The ending matters as much as the folder: "xl/worksheets/sheet2.xml" counts, while
            // "xl/worksheets/_rels/sheet2.xml.rels" does not. SIZE_MAX lifts the limit, so the
            // count covers every matching name of the scan, which saw only the loaded prefix.
            return name.find("xl/worksheets/sheet") != std::string::npos && name.ends_with(".xml");
        }).size();
    if (sheets > 0) {
        const std::string count = std::to_string(sheets);
        lines.push_back(tr_named("worksheets (scanned): {sheet_count}", {{"sheet_count", count}}));
    }
    add_sample_parts(lines, names_where(scan.names, 8, [](const std::string& name) {
                         // Broader than the count above, so that an ODS, which has no xl/ folder,
                         // still lists its content.xml and styles.xml. At most eight names are
                         // shown.
                         return name.find("xl/worksheets/sheet") != std::string::npos ||
                                name.find("content.xml") != std::string::npos ||
                                name.find("styles.xml") != std::string::npos;
                     }));
    lines.push_back("");
    lines.push_back("cell text not rendered; this is a structure/metadata preview.");
}

void add_slide_lines(std::vector<std::string>& lines, const ZipEntryScan& scan) {
    // With no names at all, nothing is said about slides. The "could not count" line is for a scan
    // that found names but no slide among them, as with an ODP, whose slides all sit in
    // content.xml.
    if (!scan.names.empty()) {
        const size_t slides = names_where(scan.names, SIZE_MAX, [](const std::string& name) {
                                  return (name.find("ppt/slides/slide") != std::string::npos ||
                                          name.find("slides/slide") != std::string::npos) &&
                                         name.ends_with(".xml");
                              }).size();
        if (slides > 0) {
            const std::string count = std::to_string(slides);
            lines.push_back(tr_named("slides (scanned): {slide_count}", {{"slide_count", count}}));
        } else {
            lines.push_back("slides: could not count reliably from central directory");
        }
    }
    add_sample_parts(lines, names_where(scan.names, 6, [](const std::string& name) {
                         // Also matches layouts, masters and relationship parts, so these samples
                         // can include names that the slide count leaves out.
                         return name.find("slide") != std::string::npos;
                     }));
    lines.push_back("");
    lines.push_back("slide content not rendered; this is a structure/metadata preview.");
}

}  // namespace

Result<std::string> office_preview_text(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        // errno is read directly after the failed stat, before another system call can overwrite
        // it.
        return Error{tr_named("cannot read: {e}", {{"e", std::system_category().message(errno)}})};
    }
    const std::string extension = preview_extension_text(path);
    // These formats are not ZIP containers, so the answer needs only the size from stat and skips
    // the prefix read.
    if (extension == "doc" || extension == "xls" || extension == "ppt") {
        return "Office - legacy binary (." + extension +
               ")\nSize: " + format_preview_size(static_cast<uint64_t>(st.st_size)) +
               "\n\nMetadata preview only; no text extraction.\n"
               "Enter / double-click opens it with the system app.";
    }
    const auto prefix = read_file_prefix(path, kSummaryPrefixBytes);
    if (!prefix) return prefix.error();
    const bool is_zip = starts_with_zip_signature(prefix->bytes);
    // Without the signature an empty scan stands in, so the builders below need no case of their
    // own for a renamed or damaged file.
    const ZipEntryScan scan = is_zip ? scan_zip_entry_names(prefix->bytes) : ZipEntryScan{};

    const std::string kind(kind_word(extension));
    // The opening lines are the same for each kind: "plan.xlsx" starts with "Office · Excel /
    // spreadsheet (.xlsx)", then the size and the container.
    std::vector<std::string> lines{
        tr_named("Office · {kind} (.{ext})", {{"kind", kind}, {"ext", extension}}),
        size_line(prefix->file_size),
        is_zip ? "container: OOXML / ODF (ZIP)"
               : "container: not recognized as ZIP (can still open with system)"};
    // The three tests exclude each other, and the pairs must match those in kind_word, or a
    // heading would promise a kind whose lines are missing.
    if (extension == "docx" || extension == "odt") add_document_text(lines, path, scan);
    if (extension == "xlsx" || extension == "ods") add_sheet_lines(lines, scan);
    if (extension == "pptx" || extension == "odp") add_slide_lines(lines, scan);
    // Placed after the counts and samples, because it tells the reader that they come from the
    // first part of the file only.
    if (prefix->truncated) lines.push_back(first_scanned_line());
    lines.push_back("");
    lines.push_back("text/metadata preview. Enter / double-click opens with the system app.");
    return join_lines(lines);
}

}  // namespace tovimar
