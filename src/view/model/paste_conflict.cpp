/*
 * Builds the rows and texts of the paste conflict dialog from a pending paste and the file system.
 * Each clashing name is joined to the destination for the existing side and looked up among the
 * sources for the incoming side; both paths go through facts_of, whose result feeds info_text and
 * compare_times. The header, caption and apply label read no disk: they count names in the pending
 * paste and fill translated templates.
 */
#include "view/model/paste_conflict.h"

#include <sys/stat.h>

#include <algorithm>

#include "data/plural_words.h"
#include "data/text_format.h"
#include "data/translation.h"
#include "platform/paths.h"

namespace tovimar {

namespace {

// A default-constructed value means the item could not be read. facts_of fills the fields by
// position, so their order matters.
struct ItemFacts {
    bool readable = false;
    bool folder = false;
    uint64_t size = 0;
    timespec modified{};
};

// lstat describes a symbolic link itself, so a link to a folder does not count as a folder and
// shows its own size and time.
ItemFacts facts_of(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return {};
    return {true, S_ISDIR(st.st_mode), uint64_t(st.st_size), st.st_mtim};
}

std::string info_text(const ItemFacts& facts) {
    if (!facts.readable) return "\u2014";
    const std::string size = facts.folder ? tr("folder") : format_size(facts.size);
    // Seconds and nanoseconds become 100 ns ticks: 1 s and 500 ns add 10,000,005. A time before
    // 1970 wraps in the unsigned product, and the sum wraps back to the right tick.
    const uint64_t filetime = kUnixEpochFiletime + uint64_t(facts.modified.tv_sec) * 10'000'000ULL +
                              uint64_t(facts.modified.tv_nsec) / 100;
    return size + " \u00b7 " + format_filetime_local(filetime);
}

// Nanoseconds decide only when the seconds tie. An unreadable side gives 0, which conflict_badge
// words as "same".
int compare_times(const ItemFacts& incoming, const ItemFacts& existing) {
    if (!incoming.readable || !existing.readable) return 0;
    const timespec& a = incoming.modified;
    const timespec& b = existing.modified;
    if (a.tv_sec != b.tv_sec) return a.tv_sec > b.tv_sec ? 1 : -1;
    if (a.tv_nsec != b.tv_nsec) return a.tv_nsec > b.tv_nsec ? 1 : -1;
    return 0;
}

}  // namespace

std::string paste_info_text(const std::string& path) { return info_text(facts_of(path)); }

std::vector<ConflictRow> paste_conflict_rows(const PendingPaste& pending) {
    std::vector<ConflictRow> rows;
    for (const std::string& name : pending.conflicts) {
        const ItemFacts existing = facts_of(PathRules::join(pending.destination, name));
        const auto source = std::find_if(
            pending.sources.begin(), pending.sources.end(),
            [&](const std::string& path) { return PathRules::last_component(path) == name; });
        // Archive entries are not on disk until the paste extracts them.
        const bool matched = source != pending.sources.end() && !pending.archive;
        // The default facts of an unmatched name make compare_times return 0.
        const ItemFacts incoming = matched ? facts_of(*source) : ItemFacts{};
        rows.push_back({name, info_text(existing), matched ? info_text(incoming) : "\u2014",
                        existing.folder, compare_times(incoming, existing)});
    }
    return rows;
}

std::string conflict_badge(int comparison) {
    return tr(comparison > 0 ? "newer" : comparison < 0 ? "older" : "same");
}

std::string conflict_header_text(const PendingPaste& pending) {
    std::string dir = PathRules::last_component(pending.destination);
    if (dir.empty()) dir = pending.destination;
    return tr_count(pending.conflicts.size(), "{n} item already exists in \u201c{dir}\u201d",
                    "{n} items already exist in \u201c{dir}\u201d", {{"dir", dir}});
}

// Counts every source, clashing or not, whereas the header text counts the conflicts.
std::string conflict_caption(const PendingPaste& pending, bool move) {
    return tr_count(pending.sources.size(), "{verb} {n} item", "{verb} {n} items",
                    {{"verb", tr(move ? "Move" : "Copy")}});
}

std::array<ConflictCard, 4> conflict_cards() {
    return {{
        {PasteConflictChoice::Replace, tr("Replace"), tr("Overwrite the existing items")},
        {PasteConflictChoice::Skip, tr("Skip"), tr("Keep existing; don't copy these")},
        {PasteConflictChoice::KeepBoth, tr("Keep both"),
         tr("Rename incoming: \u201cname - Copy.ext\u201d")},
        {PasteConflictChoice::ReplaceIfNewer, tr("Replace if newer"),
         tr("Only newer incoming items overwrite")},
    }};
}

std::string conflict_apply_label(PasteConflictChoice choice, const PendingPaste& pending,
                                 const std::set<std::string>& excluded) {
    // Counting over the conflicts, rather than taking the size of excluded, ignores excluded names
    // that are not conflicts and keeps the subtraction below from wrapping: 5 conflicts with 2 of
    // them excluded, plus one unrelated name, give 3.
    const size_t unticked = std::count_if(
        pending.conflicts.begin(), pending.conflicts.end(),
        [&](const std::string& name) { return excluded.contains(name); });
    const std::string n = std::to_string(pending.conflicts.size() - unticked);
    switch (choice) {
        case PasteConflictChoice::Skip:
            return tr_named("Skip {n}", {{"n", n}});
        case PasteConflictChoice::Replace:
            return tr_named("Replace {n}", {{"n", n}});
        case PasteConflictChoice::KeepBoth:
            return tr("Keep both");
        default:
            return tr("Replace if newer");
    }
}

}  // namespace tovimar
