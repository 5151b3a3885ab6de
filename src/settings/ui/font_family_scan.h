#pragma once
// The installed font families for the Appearance page's selects, read once on a worker started
// with the workspace (shaping a CJK sample per family takes a while), so the page never waits:
// until the answer arrives the selects show the stored names only.

#include <QString>
#include <functional>
#include <string>
#include <vector>

class QObject;

namespace tovimar {

struct FontFamilyLists {
    std::vector<std::string> families;  // every family, sorted byte-wise
    std::vector<std::string> cjk;       // those that can show Chinese, Japanese and Korean text
};

// Starts the read unless it ran already; `ready` runs on the UI thread when the lists are known.
void scan_font_families(QObject* receiver, std::function<void()> ready);

// None until the read finished.
const FontFamilyLists* font_family_lists();

// The lists from the text system's families; safe off the UI thread.
FontFamilyLists read_font_family_lists();

// True when the family `name` passes the CJK filter: not a plain Latin name, and CJK by its name
// or by drawing the sample 中国文字测 with its own glyphs.
bool next_cjk_font_family(const QString& name);

// "Geist Mono" first, then every other family.
std::vector<std::string> monospace_font_items(const std::vector<std::string>& families);

}  // namespace tovimar
