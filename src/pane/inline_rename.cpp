/*
 * Holds the typed name in the pane's rename state from begin to commit or cancel. A commit goes
 * through its checks in order: unchanged name, archive, valid name, server, then the local disk. A
 * refusal leaves the state in place for another try, while success on disk corrects the lists in
 * memory, closes the rename and selects the item under its new path. The listing may be shared
 * with a background job, so it is copied before a change when someone else holds it.
 */
#include "pane/inline_rename.h"

#include <algorithm>

#include "data/typed_text.h"
#include "data/utf8.h"
#include "ops/item_name.h"
#include "ops/op_texts.h"
#include "ops/run_file_op.h"
#include "pane/pane_cursor.h"
#include "pane/pane_navigation.h"
#include "pane/pane_rows.h"
#include "pane/pane_select_ops.h"
#include "pane/remote_pane_ops.h"
#include "platform/fs.h"
#include "platform/paths.h"

namespace tovimar {

namespace {

// The whole state is reset; `closed` tells whether a rename was really open.
void close_rename(MidColumnPanel& pane, bool closed) {
    pane.rename = PaneRenameState{};
    pane.rename.closed = closed;
    pane.changed();
}

// The fields that follow from the name come from a throwaway entry, so they obey the same rules as
// freshly listed ones. The others, such as the size, stay.
void give_new_name(PaneEntry& entry, const std::string& to) {
    PaneEntry named =
        make_pane_entry(to_valid_utf8(PathRules::last_component(to)), to, entry.size, entry.is_dir);
    entry.name = std::move(named.name);
    entry.name_lower = std::move(named.name_lower);
    entry.set_path(to);
    entry.hidden = named.hidden;
}

// The renamed entry at `at` moves to its place in the reader's name order, which the shaping of
// the rows takes the listing to keep.
void keep_name_order(std::vector<PaneEntry>& entries, size_t at) {
    const auto by_name = [](const PaneEntry& a, const PaneEntry& b) {
        return a.name_lower < b.name_lower;
    };
    // Only this entry may be out of order. It moves up if an earlier name sorts after it,
    // otherwise down: in a, c, e, renaming e to b gives a, b, c, and renaming c to z gives a, e,
    // z.
    const auto it = entries.begin() + static_cast<std::ptrdiff_t>(at);
    const auto up = std::upper_bound(entries.begin(), it, *it, by_name);
    if (up != it) {
        std::rotate(up, it, it + 1);
    } else {
        std::rotate(it, it + 1, std::lower_bound(it + 1, entries.end(), *it, by_name));
    }
}

// The listed entry takes its new name at once; the re-read that follows confirms it.
void show_renamed_entry(MidColumnPanel& pane, const std::string& from, const std::string& to) {
    const auto rename_in = [&](PaneEntry& entry) {
        if (entry.path_is(from)) give_new_name(entry, to);
    };
    std::shared_ptr<std::vector<PaneEntry>>& listed = pane.listing.local.entries;
    // Held by more than the shown rows: a shaping job may be reading it right now.
    const long holders = pane.listing.rows.entries() == listed ? 2 : 1;
    if (listed.use_count() > holders) listed = std::make_shared<std::vector<PaneEntry>>(*listed);
    for (size_t i = 0; i < listed->size(); ++i) {
        if (!(*listed)[i].path_is(from)) continue;
        give_new_name((*listed)[i], to);
        keep_name_order(*listed, i);
        break;
    }
    for (auto& [folder, children] : pane.tree.children_cache) {
        for (PaneEntry& entry : children) rename_in(entry);
    }
    // The tree rows are copies of the cached entries, so they need the new name as well.
    for (PaneTreeRow& row : pane.tree.rows) rename_in(row.entry);
    if (pane.listing.rows.entries() == listed) pane.listing.rows.entries_changed();
    request_local_reread(pane);
}

}  // namespace

RenameName rename_name_of(const std::string& path, bool is_dir) {
    std::string name = to_valid_utf8(PathRules::last_component(path));
    if (name.empty()) name = to_valid_utf8(path);
    if (is_dir) return {std::move(name), std::nullopt};
    const size_t dot = name.rfind('.');
    // The last dot decides: a.tar.gz has the extension gz, while .profile and "notes." have none.
    if (dot == std::string::npos || dot == 0 || dot + 1 == name.size()) {
        return {std::move(name), std::nullopt};
    }
    std::string extension = name.substr(dot + 1);
    return {std::move(name), std::move(extension)};
}

void begin_inline_rename(MidColumnPanel& pane, const std::string& path) {
    const bool is_dir = is_folder_on_disk(path);
    RenameName named = rename_name_of(path, is_dir);
    pane.rename = PaneRenameState{};
    pane.rename.target = path;
    pane.rename.text = named.name;
    pane.rename.starting_name = std::move(named.name);
    pane.rename.extension = std::move(named.extension);
    pane.rename.opened = true;
    select_single_entry(pane, PaneItemRef{path, is_dir});
}

void cancel_inline_rename(MidColumnPanel& pane) {
    close_rename(pane, pane.rename.target.has_value());
}

void commit_inline_rename(MidColumnPanel& pane) {
    if (!pane.rename.target) return;
    pane.rename.opened = false;
    const std::string typed(trim_white_space(pane.rename.text));
    if (typed == pane.rename.starting_name) {
        cancel_inline_rename(pane);  // an unchanged name renames nothing
        return;
    }
    if (std::holds_alternative<ArchiveFolderSource>(pane.location.source)) {
        cancel_inline_rename(pane);
        if (pane.pane_selection) {
            pane.pane_selection->post_status_tr("archives are read-only; extract first to modify");
        }
        return;
    }
    // A copy, because close_rename empties the state it comes from.
    const std::string target = *pane.rename.target;
    // A refused name keeps the rename open for another try, and says why.
    const auto refuse = [&pane](std::string reason) {
        if (pane.pane_selection) pane.pane_selection->post_status(std::move(reason));
        pane.changed();
    };
    // The field shows the name made valid UTF-8, which may differ from the bytes on disk, so the
    // original name is passed along with the typed one.
    const std::string name = keep_unchanged_bytes(PathRules::last_component(target), typed);
    if (!is_valid_item_name(name)) return refuse(invalid_name_text(name));
    // On a server the job renames it; the re-listing that follows shows the new name.
    if (start_remote_rename(pane, target, name)) {
        close_rename(pane, true);
        return;
    }
    const std::optional<std::string> parent = PathRules::parent(target);
    if (!parent) {
        cancel_inline_rename(pane);
        return;
    }
    const std::string renamed = PathRules::join(*parent, name);
    // Links are not followed, so a link whose target is gone still counts as taking the name.
    if (path_exists_no_follow(renamed)) return refuse(target_exists_text(renamed));
    const FileOpOutcome outcome = run_file_op_blocking(file_ops::Rename{target, renamed});
    if (!outcome.result) return refuse(outcome.result.error().message);
    if (pane.pane_selection) pane.pane_selection->note_renamed(target, renamed);
    // Asked of the new path, since the old one no longer exists.
    const bool is_dir = is_folder_on_disk(renamed);
    show_renamed_entry(pane, target, renamed);
    close_rename(pane, true);
    select_single_entry(pane, PaneItemRef{renamed, is_dir});
}

void type_into_inline_rename(MidColumnPanel& pane, std::string_view key) {
    if (!pane.rename.target) return;
    PaneRenameState& rename = pane.rename;
    // While `replace_on_type` is set the whole name gives way to the first key: Backspace empties
    // it and text replaces it. After that, keys work at the end.
    if (key == "\b") {
        if (rename.replace_on_type) {
            rename.text.clear();
            rename.replace_on_type = false;
        } else {
            erase_last_character(rename.text);
        }
        pane.changed();
        return;
    }
    const std::string typed = without_control_characters(key);
    // A key without printable text leaves the flag as it is, so the next letter still replaces the
    // name.
    if (typed.empty()) return;
    if (rename.replace_on_type) {
        rename.text = typed;
        rename.replace_on_type = false;
    } else {
        rename.text += typed;
    }
    pane.changed();
}

void rename_new_entry(MidColumnPanel& pane, const std::string& path) {
    begin_inline_rename(pane, path);
    refresh_pane(pane);
    // The rows are taken after the refresh, as the new item's place is sought in them; if it is
    // not listed yet, nothing scrolls.
    const DisplayRows rows = pane_display_rows(pane);
    if (const auto index = rows.index_of(PaneItemRef{path, is_folder_on_disk(path)})) {
        request_scroll_to_row(pane, *index);
    }
}

}  // namespace tovimar
