/*
 * Checks that the kind of preview, the markdown flag and the extension text follow from the path
 * alone, in one table that runs each path through all three functions.
 */
#include "preview/preview_kind.h"

#include <gtest/gtest.h>

namespace tovimar {
namespace {

TEST(PreviewKind, ClassifiedByTheLastExtensionOfTheName) {
    // Case is ignored and only the part after the last dot of the name counts, so "a.tar.gz" is
    // "gz" and a dot in a directory does not matter. A leading dot starts no extension:
    // ".gitignore" gives "?", but "x.gitignore" is text. A trailing dot gives an empty extension,
    // not "?".
    struct Case {
        std::string path;
        PreviewKind kind;
        bool markdown;
        std::string extension_text;
    } cases[] = {
        {"/pics/Photo.JPG", PreviewKind::Image, false, "jpg"},
        {"notes.MarkDown", PreviewKind::Text, true, "markdown"},
        {"/a/b/c.md", PreviewKind::Text, true, "md"},
        {"/x/a.tar.gz", PreviewKind::Archive, false, "gz"},
        {"/x/.gitignore", PreviewKind::Other, false, "?"},
        {"/x/.editorconfig", PreviewKind::Other, false, "?"},
        {"/x/x.gitignore", PreviewKind::Text, false, "gitignore"},
        {"/src/Makefile", PreviewKind::Other, false, "?"},
        {"..", PreviewKind::Other, false, "?"},
        {"/x/bad\xFF.pdf", PreviewKind::Other, false, "?"},
        {"/dotted.dir/README", PreviewKind::Other, false, "?"},
        {"/x/doc.PDF", PreviewKind::Pdf, false, "pdf"},
        {"/x/clip.Mkv", PreviewKind::Media, false, "mkv"},
        {"/x/report.docx", PreviewKind::Office, false, "docx"},
        {"/x/face.woff2", PreviewKind::Font, false, "woff2"},
        {"/x/data.bin", PreviewKind::Other, false, "bin"},
        {"/x/trailing.", PreviewKind::Other, false, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(preview_kind_of(c.path), c.kind) << c.path;
        EXPECT_EQ(is_markdown_path(c.path), c.markdown) << c.path;
        EXPECT_EQ(preview_extension_text(c.path), c.extension_text) << c.path;
    }
}

}  // namespace
}  // namespace tovimar
