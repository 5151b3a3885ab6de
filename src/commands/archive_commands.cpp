/*
 * Turns the active pane's selection into a list of extractions and hands the whole list to the
 * pane link in one call, reporting on the status line when there is nothing to do.
 */
#include "commands/archive_commands.h"

#include "commands/command_context.h"
#include "data/translation.h"
#include "ops/archive_jobs.h"

namespace tovimar {

void extract_selected_archives(WorkspaceState& state, NoteNow now) {
    const std::vector<std::string> paths = selected_paths(state);
    if (paths.empty()) {
        state.notes.set_status_message(tr("no file selected"), now);
        return;
    }
    std::vector<ArchiveExtraction> extractions;
    for (const std::string& archive : archives_among(paths)) {
        extractions.push_back(next_selected_archive(archive));
    }
    if (extractions.empty()) {
        state.notes.set_status_message(tr("no archive to extract"), now);
        return;
    }
    // Without a pane link the command ends here with no message.
    if (state.pane_link) state.pane_link->extract_archives(std::move(extractions));
}

StateHandlerRows archive_command_handler_rows() {
    return {{Action::ExtractArchive,
             [](WorkspaceState& state) { extract_selected_archives(state, note_now()); }}};
}

}  // namespace tovimar
