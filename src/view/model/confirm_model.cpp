/*
 * Decides from the question's kind what the confirm dialog lists and how it looks. The names also
 * need the targets and a disk check per row, while the look follows from the kind alone.
 */
#include "view/model/confirm_model.h"

#include <algorithm>

#include "data/translation.h"
#include "platform/fs.h"
#include "platform/paths.h"

namespace tovimar {

namespace {

constexpr std::string_view kPermanentDelete = "permanent_delete";
constexpr std::string_view kRecycleAsk = "recycle_ask";
constexpr std::string_view kEmptyRecycle = "empty_recycle";

}  // namespace

ConfirmNames confirm_names(std::string_view kind, const std::vector<std::string>& targets) {
    ConfirmNames names;
    if (kind != kPermanentDelete && kind != kRecycleAsk) return names;
    // The cap bounds the disk checks too: 11 targets give 8 rows and a count of 3 more.
    const size_t shown = std::min(targets.size(), kConfirmNamesShown);
    for (size_t i = 0; i < shown; ++i) {
        std::string name = PathRules::last_component(targets[i]);
        if (name.empty()) name = targets[i];
        names.rows.push_back({std::move(name), is_folder_on_disk(targets[i])});
    }
    if (targets.size() > kConfirmNamesShown) {
        names.more = tr_named("… and {n} more",
                              {{"n", std::to_string(targets.size() - kConfirmNamesShown)}});
    }
    return names;
}

ConfirmLook confirm_look(std::string_view kind) {
    const bool permanent = kind == kPermanentDelete;
    // A kind counts as destructive unless it starts with "run_as_admin", so an unknown kind gets
    // the danger style. Starting on Cancel is narrower: "recycle_ask" is destructive but does not
    // ask for it.
    return {
        .destructive = permanent || !kind.starts_with("run_as_admin"),
        .permanent = permanent,
        .panel_width = permanent ? 440 : 400,
        .offers_dont_ask = kind == kRecycleAsk,
        .yes_label = tr(permanent ? "Delete permanently" : "OK"),
        .safe_first = permanent || kind == kEmptyRecycle,
    };
}

}  // namespace tovimar
