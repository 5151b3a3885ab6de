/*
 * Collects the installed font families and picks out those that can draw Chinese text, then keeps
 * the result for the whole process. A scan is started once; its answer is stored in a
 * function-local static, and readers get null until it is there. The name checks come first and
 * the slower trial drawing is used for names they do not settle.
 */
#include "settings/ui/font_family_scan.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>
#include <algorithm>
#include <memory>

#include "data/font_families.h"
#include "kit/worker_answer.h"

namespace tovimar {
namespace {

constexpr std::string_view kDefaultMono = "Geist Mono";

std::shared_ptr<const FontFamilyLists>& lists() {
    static std::shared_ptr<const FontFamilyLists> kept;
    return kept;
}

// True from the start of a scan, and it stays true once families were found.
bool& started() {
    static bool once = false;
    return once;
}

// Every run drawn with the family's own font and no missing glyph.
bool draws_cjk_sample(const QFont& font) {
    QTextLayout layout(QString::fromUtf8("\u4E2D\u56FD\u6587\u5B57\u6D4B"), font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    if (runs.isEmpty()) return false;
    for (const QGlyphRun& run : runs) {
        // A run in another font means that the family did not supply those characters itself.
        if (run.rawFont().familyName() != font.family()) return false;
        for (quint32 glyph : run.glyphIndexes()) {
            // Glyph index 0 is the font's "missing glyph" entry, so a single one rejects the
            // family.
            if (glyph == 0) return false;
        }
    }
    return true;
}

}  // namespace

bool next_cjk_font_family(const QString& name) {
    const std::string text = name.toStdString();
    if (is_plain_latin_font_name(text)) return false;
    if (is_cjk_font_family(text)) return true;
    QFont font(QString::fromStdString(first_font_family(text)));
    font.setPixelSize(14);
    // Without this, Qt would fill in missing characters from other fonts and hide the gaps the
    // sample is meant to find.
    font.setStyleStrategy(QFont::NoFontMerging);
    // A family the text system answers with another name is not installed under this one.
    if (QFontInfo(font).family() != font.family()) return false;
    return draws_cjk_sample(font);
}

FontFamilyLists read_font_family_lists() {
    FontFamilyLists out;
    for (const QString& family : QFontDatabase::families()) out.families.push_back(family.toStdString());
    std::stable_sort(out.families.begin(), out.families.end());
    // Walks the sorted list, so the CJK list comes out in the same order.
    for (const std::string& family : out.families) {
        if (next_cjk_font_family(QString::fromStdString(family))) out.cjk.push_back(family);
    }
    return out;
}

void scan_font_families(QObject* receiver, std::function<void()> ready) {
    // A call made during a scan, or after a successful one, returns here and its ready callback is
    // not run.
    if (std::exchange(started(), true)) return;
    read_then_answer<std::shared_ptr<const FontFamilyLists>>(
        receiver, "font-families",
        [] { return std::make_shared<const FontFamilyLists>(read_font_family_lists()); },
        [ready = std::move(ready)](std::shared_ptr<const FontFamilyLists> read) {
            // An empty answer (no fonts yet) is asked again by the next scan.
            if (read->families.empty()) started() = false;
            else lists() = std::move(read);
            // Called after the lists are stored, and also after an empty answer, so the callback
            // must still allow for null lists.
            if (ready) ready();
        });
}

const FontFamilyLists* font_family_lists() { return lists().get(); }

std::vector<std::string> monospace_font_items(const std::vector<std::string>& families) {
    // The default comes first even if it is not installed, and the loop skips it to avoid a
    // double: "Arial", "Geist Mono" becomes "Geist Mono", "Arial".
    std::vector<std::string> items{std::string(kDefaultMono)};
    for (const std::string& family : families) {
        if (family != kDefaultMono) items.push_back(family);
    }
    return items;
}

}  // namespace tovimar
