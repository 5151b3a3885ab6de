#pragma once
// Keys typed on in one burst after a key that ended a dialog: the dialog's text or answer went on
// without a pause, so the keys belong to it and must not reach the files that appear beneath
// once it closes. A pause as short as a deliberate next press ends the burst.

#include <cstdint>

namespace tovimar {

class TypeAheadGuard {
public:
    // The longest gap, in ms, between keys of one burst: quicker than anyone reacts to a dialog closing.
    static constexpr std::uint64_t burst_gap_ms = 250;

    // Called for every key press with its input-event time in ms (0 when the source gives none),
    // whether a dialog held the keyboard for it, and whether it was Esc. True: drop the key.
    bool drops(std::uint64_t time_ms, bool dialog_shown, bool escape);

private:
    std::uint64_t last_ms_ = 0;  // the newest key of a burst that began in a dialog; 0 for none
};

}  // namespace tovimar
