#pragma once
// What the conflict dialog shows for a held paste: one row per clashing name with the existing
// and the incoming item side by side, the four answers and the texts of the header and the apply
// button. The rows read the disk, so they are built when the dialog opens, not on every paint.

#include <array>
#include <set>
#include <string>
#include <vector>

#include "workspace/paste_staging.h"

namespace tovimar {

struct ConflictRow {
    std::string name;
    std::string existing;  // "{size or folder} · {time}", "—" when unreadable
    std::string incoming;  // the same for the first source of that name, "—" when there is none
    bool existing_is_folder = false;
    int comparison = 0;  // +1 incoming newer, -1 older, 0 same or unknown
};

// The size (or the translated "folder") and the local modification time, or "—".
std::string paste_info_text(const std::string& path);

std::vector<ConflictRow> paste_conflict_rows(const PendingPaste& pending);

// "newer", "same", "older" (translated).
std::string conflict_badge(int comparison);

// "{n} items already exist in “{dir}”".
std::string conflict_header_text(const PendingPaste& pending);
// "{verb} {n} items": Copy or Move and the number of sources.
std::string conflict_caption(const PendingPaste& pending, bool move);

struct ConflictCard {
    PasteConflictChoice choice;
    std::string title;
    std::string description;
};
// Replace, Skip, Keep both, Replace if newer, in the dialog's order, translated.
std::array<ConflictCard, 4> conflict_cards();

// "Skip {n}" / "Replace {n}" with the ticked conflicts, else "Keep both" / "Replace if newer".
std::string conflict_apply_label(PasteConflictChoice choice, const PendingPaste& pending,
                                 const std::set<std::string>& excluded);

}  // namespace tovimar
