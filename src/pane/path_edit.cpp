/*
 * Keeps the path bar's edit as fields of the pane's input state and turns typed text into
 * navigation. Opening the edit fills both text fields from the pane's location; each later change
 * raises completion_generation and sends a request carrying that number, and an answer is taken
 * only while its number is still current. Submitting parses the text against the home folder and
 * the pane's local folder, then ends the edit only when there is something to open.
 */
#include "pane/path_edit.h"

#include <sys/stat.h>

#include "pane/pane_navigation.h"
#include "platform/xdg_base_dirs.h"

namespace tovimar {

namespace {

// stat follows symbolic links, so a link whose target is gone counts as missing. So does a path
// that cannot be examined, for example below a folder without search permission.
bool exists_on_disk(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

// Does not call changed(): each caller does so once its own work is finished. path_edit_input is
// left alone, as the next begin_path_edit overwrites it.
void end_edit(MidColumnPanel& pane) {
    PaneInputState& input = pane.input;
    input.path_edit = false;
    input.path_edit_opened = false;
    input.path_edit_text.clear();
    input.path_edit_completions.clear();
    input.completion_generation += 1;  // answers on their way are dropped
}

void post_status(MidColumnPanel& pane, std::string text) {
    if (pane.pane_selection) pane.pane_selection->post_status(std::move(text));
}

// Wherever something opens, the edit is ended before the navigation starts. The two branches that
// only post a status leave the edit and its text in place for correction.
void open_typed(MidColumnPanel& pane, const TypedLocation& typed) {
    switch (typed.kind) {
        case TypedLocation::Kind::workspace:
            end_edit(pane);
            if (pane.pane_selection) pane.pane_selection->request_location(typed.text);
            return;
        case TypedLocation::Kind::location:
            end_edit(pane);
            navigate_pane(pane, typed.text);
            return;
        case TypedLocation::Kind::local_path:
            if (exists_on_disk(typed.text)) {
                end_edit(pane);
                navigate_pane(pane, typed.text);
            } else if (pane.pane_selection) {
                pane.pane_selection->post_status_tr("invalid path: does not exist ({display})",
                                                    {{"display", typed.text}});
            }
            return;
        case TypedLocation::Kind::failure:
            post_status(pane, typed.text);
            return;
    }
}

}  // namespace

TypedLocationBase typed_location_base(const MidColumnPanel& pane) {
    TypedLocationBase base;
    base.home = home_dir();
    // A remote folder's path would mean nothing on the local disk, so local_folder is left at its
    // default for such a pane.
    if (is_local_source(pane.location.source)) base.local_folder = pane.location.current_location;
    return base;
}

void begin_path_edit(MidColumnPanel& pane) {
    PaneInputState& input = pane.input;
    input.path_edit = true;
    input.path_edit_opened = true;
    // path_edit_text keeps the text the edit opened with, while path_edit_input follows the typing
    // and is what a submit reads.
    input.path_edit_text = pane.location.current_location;
    input.path_edit_input = pane.location.current_location;
    input.path_edit_completions.clear();
    input.completion_generation += 1;
    pane.changed();
}

void cancel_path_edit(MidColumnPanel& pane) {
    end_edit(pane);
    pane.changed();
}

void path_edit_text_changed(MidColumnPanel& pane, std::string text) {
    PaneInputState& input = pane.input;
    if (!input.path_edit) return;
    input.path_edit_input = std::move(text);
    // Raised even when no job runner is set. Two quick changes take the number from 5 to 7, so the
    // answer to request 6 is dropped when it arrives. The rows of the last accepted answer stay
    // until a current one replaces them.
    input.completion_generation += 1;
    if (pane.jobs.complete_path) {
        pane.jobs.complete_path({pane.id, input.path_edit_input, typed_location_base(pane),
                                 input.completion_generation});
    }
}

void path_edit_focus_lost(MidColumnPanel& pane) {
    if (pane.input.path_edit && !pane.input.path_edit_submitting) cancel_path_edit(pane);
}

void submit_path_bar(MidColumnPanel& pane) {
    // Opening a location can take the focus from the input; while this flag is set,
    // path_edit_focus_lost does not cancel the edit, so a failed submit can keep it open.
    pane.input.path_edit_submitting = true;
    open_typed(pane, parse_typed_location(pane.input.path_edit_input, typed_location_base(pane)));
    pane.input.path_edit_submitting = false;
    pane.changed();
}

void open_path_completion(MidColumnPanel& pane, const std::string& path) {
    pane.input.path_edit_submitting = true;
    end_edit(pane);
    navigate_pane(pane, path);
    pane.input.path_edit_submitting = false;
    pane.changed();
}

bool apply_path_completions(MidColumnPanel& pane, PathCompletionAnswer answer) {
    PaneInputState& input = pane.input;
    // Beginning, changing and ending an edit all raise the generation, so equal numbers mean the
    // answer belongs to the text now in the input.
    if (!input.path_edit || answer.generation != input.completion_generation) return false;
    input.path_edit_completions = std::move(answer.completions);
    pane.changed();
    return true;
}

}  // namespace tovimar
