#include "pane/inline_rename.h"

#include "data/typed_text.h"
#include "data/utf8.h"
#include "ops/item_name.h"
#include "ops/run_file_op.h"
#include "pane/pane_cursor.h"
#include "pane/pane_navigation.h"
#include "pane/pane_select_ops.h"
#include "platform/fs.h"
#include "platform/paths.h"

namespace tovimar {

namespace {

void close_rename(MidColumnPanel& pane, bool closed) {
    pane.rename = PaneRenameState{};
    pane.rename.closed = closed;
    pane.changed();
}

}  // namespace

RenameName rename_name_of(const std::string& path, bool is_dir) {
    std::string name = to_valid_utf8(PathRules::last_component(path));
    if (name.empty()) name = to_valid_utf8(path);
    if (is_dir) return {std::move(name), std::nullopt};
    const size_t dot = name.rfind('.');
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
    const std::string name(trim_white_space(pane.rename.text));
    if (name.empty() || name == pane.rename.starting_name) {
        cancel_inline_rename(pane);
        return;
    }
    const bool archive = std::holds_alternative<ArchiveFolderSource>(pane.location.source);
    if (archive || std::holds_alternative<RemoteFolderSource>(pane.location.source)) {
        cancel_inline_rename(pane);
        if (pane.pane_selection) {
            pane.pane_selection->post_status_tr(
                archive ? "archives are read-only; extract first to modify"
                        : "remote rename unavailable");
        }
        return;
    }
    const std::string target = *pane.rename.target;
    const std::optional<std::string> parent = PathRules::parent(target);
    if (!parent) {
        cancel_inline_rename(pane);
        return;
    }
    // A name that would land elsewhere ("a/b", "..") is refused like a taken one: the rename stays
    // open for another try.
    if (!is_valid_item_name(name)) return;
    const std::string renamed = PathRules::join(*parent, name);
    if (path_exists_no_follow(renamed)) return;
    if (!run_file_op_blocking(file_ops::Rename{target, renamed}).result) return;
    close_rename(pane, true);
    select_single_entry(pane, PaneItemRef{renamed, is_folder_on_disk(renamed)});
}

void type_into_inline_rename(MidColumnPanel& pane, std::string_view key) {
    if (!pane.rename.target) return;
    PaneRenameState& rename = pane.rename;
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
    const DisplayRows rows = pane_display_rows(pane);
    if (const auto index = rows.index_of(PaneItemRef{path, is_folder_on_disk(path)})) {
        request_scroll_to_row(pane, *index);
    }
}

}  // namespace tovimar
