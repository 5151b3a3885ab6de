/*
 * Pins down the text form of keystrokes. parse_keystroke takes modifiers in any order and folds a
 * shifted character onto its base key plus shift, keystroke_text writes the one canonical
 * spelling, and canonical_keystroke does the same folding for a keystroke that was never text.
 */
#include "commands/keystroke.h"

#include <gtest/gtest.h>

namespace tovimar {
namespace {

TEST(KeystrokeNotation, ParsesIntoCanonicalForm) {
    struct Case {
        const char* text;
        const char* canonical;
    };
    // The canonical order is ctrl, shift, alt. A shift already given is not added twice, as in
    // "shift-D", and a dash in last place is the key itself, as in "ctrl--".
    const Case cases[] = {
        {"ctrl-c", "ctrl-c"},
        {"ctrl-shift-alt-c", "ctrl-shift-alt-c"},
        {"alt-shift-ctrl-c", "ctrl-shift-alt-c"},
        {"shift-escape", "shift-escape"},
        {"ctrl-shift-pagedown", "ctrl-shift-pagedown"},
        {"f12", "f12"},
        {"space", "space"},
        {"shift-;", "shift-;"},
        {":", "shift-;"},
        {"{", "shift-["},
        {"}", "shift-]"},
        {"?", "shift-/"},
        {"_", "shift--"},
        {"~", "shift-`"},
        {"\"", "shift-'"},
        {"D", "shift-d"},
        {"shift-D", "shift-d"},
        {"-", "-"},
        {"ctrl--", "ctrl--"},
        {"alt-1", "alt-1"},
        {"é", "é"},
    };
    for (const Case& c : cases) {
        const Result<Keystroke> stroke = parse_keystroke(c.text);
        ASSERT_TRUE(stroke) << c.text;
        EXPECT_EQ(keystroke_text(*stroke), c.canonical) << c.text;
    }
}

TEST(KeystrokeNotation, RejectsTextsOutsideTheNotation) {
    // Key names are case-sensitive, a modifier may appear once, and a space must be spelled
    // "space". Sequences such as "g g" are no single keystroke, and function key names stop before
    // f13.
    for (const char* text : {"", "c-s-x", "ctrl-s-x", "ctrl-", "ctrl-ctrl-x", "F2", "Enter", "g g",
                             "ab", "f13", "ctrl+g", " ", "\x01"}) {
        EXPECT_FALSE(parse_keystroke(text)) << text;
    }
}

TEST(KeystrokeNotation, TypedShiftedCharacterEqualsShiftPlusBaseKey) {
    const Keystroke typed = canonical_keystroke({false, false, false, ":"});
    EXPECT_EQ(typed, *parse_keystroke("shift-;"));
    const Keystroke capital = canonical_keystroke({false, false, false, "D"});
    EXPECT_EQ(capital, (Keystroke{false, true, false, "d"}));
}

}  // namespace
}  // namespace tovimar
