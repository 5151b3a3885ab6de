#pragma once
// The plain text of a docx or odt file, taken from its document part, stored or deflated.

#include <string>

#include "platform/result.h"

namespace tovimar {

struct OfficeDocumentText {
    std::string text;        // at most about 4 KiB, cut at a character boundary
    bool truncated = false;  // the text was cut ("…" appended)
};

// Walks the local file headers of the first 64 MiB for "word/document.xml" or "content.xml".
// A deflated part is inflated up to the same 64 MiB. Fails with a shown text when the part is
// missing, packed another way or unreadable.
Result<OfficeDocumentText> office_document_text(const std::string& path);

// Markup removed from XML text: tags become line breaks, white space runs one space; stops once
// more than `max_bytes` are produced. Entities are left as they are.
std::string strip_markup(std::string_view xml, size_t max_bytes);

// The five XML entities decoded in one step ("&amp;lt;" gives "&lt;").
std::string decode_xml_entities(std::string_view text);

}  // namespace tovimar
