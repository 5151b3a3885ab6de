/*
 * Turns the recycle bin part of the workspace state into display rows. Items of the tab shown
 * become rows through system_row or app_row, and the keep lambda then filters them, marks the
 * ticked ones and appends them. The tab labels and the ticks flag come from the full lists and the
 * whole selection, so the filter does not change them.
 */
#include "view/model/recycle_bin_rows.h"

#include <algorithm>

#include "commands/recycle_bin_commands.h"
#include "data/text_format.h"
#include "data/translation.h"
#include "data/unicode_case.h"
#include "data/utf8.h"

namespace tovimar {
namespace {

// The key is made from the item as listed, while the name and location are first turned into valid
// UTF-8, which is also the text the filter searches.
RecycleBinRow system_row(const SystemRecycleItem& item) {
    return RecycleBinRow{.key = system_trash_key(item),
                         .name = to_valid_utf8(item.name),
                         .location = to_valid_utf8(item.original),
                         .deleted = item.deleted,
                         .size = item.size,
                         .is_folder = item.is_folder};
}

RecycleBinRow app_row(const AppTrashItem& item) {
    // Each millisecond of deleted_at is 10,000 ticks of 100 ns, so 1,500 adds 15,000,000. A
    // negative time is raised to 0 and shows as the start of 1970.
    const uint64_t ticks = kUnixEpochFiletime + static_cast<uint64_t>(std::max<int64_t>(
                                                    item.deleted_at, 0)) * 10'000;
    return RecycleBinRow{.key = app_trash_key(item),
                         .name = to_valid_utf8(item.name),
                         .location = to_valid_utf8(item.original_path),
                         .deleted = format_filetime_local(ticks),
                         .size = item.size ? format_size(*item.size) : std::string(),
                         .is_folder = item.is_folder};
}

}  // namespace

RecycleBinView recycle_bin_view(const WorkspaceState& state) {
    const RecycleBinLists& bin = state.recycle_bin;
    RecycleBinView view;
    view.system_tab = tr_named("System ({n})", {{"n", std::to_string(bin.system.size())}});
    view.app_tab = tr_named("App soft-delete ({n})", {{"n", std::to_string(bin.app.size())}});
    view.ticks = !state.trash_selection.empty();

    const std::string needle = to_lower_unicode(state.trash_filter);
    const auto keep = [&](RecycleBinRow row) {
        // A row stays when either its name or its location contains the needle, with both sides
        // lowercased; an empty needle keeps every row.
        if (!needle.empty() && to_lower_unicode(row.name).find(needle) == std::string::npos &&
            to_lower_unicode(row.location).find(needle) == std::string::npos) {
            return;
        }
        const auto& ticks = state.trash_selection;
        row.ticked = std::find(ticks.begin(), ticks.end(), row.key) != ticks.end();
        view.rows.push_back(std::move(row));
    };
    if (state.trash_tab == 0) {
        for (const SystemRecycleItem& item : bin.system) keep(system_row(item));
    } else {
        for (const AppTrashItem& item : bin.app) keep(app_row(item));
    }
    if (view.rows.empty()) {
        view.empty_line = state.trash_tab == 0 && bin.system_loading
                              ? tr("loading system recycle bin…")
                              : tr("Recycle Bin is empty");
    }
    return view;
}

}  // namespace tovimar
