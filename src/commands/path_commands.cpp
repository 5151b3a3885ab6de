/*
 * Moves paths out of the active pane: as text to the clipboard, as a staging for a later paste, or
 * into the files of the chooser mode. Commands first ask for the cursor item or the selection,
 * stop with a status message when they need one and there is none, and report the outcome the same
 * way. At most one of the three stagings in `state.paste` is set after stage_selection, so a paste
 * has a single source. The user guide is opened from here too, on a worker thread. The handler
 * table at the end ties these functions to keyboard actions.
 */
#include "commands/path_commands.h"

#include "commands/command_context.h"
#include "commands/opener_commands.h"
#include "data/plural_words.h"
#include "data/text_format.h"
#include "data/translation.h"
#include "ops/chooser_file.h"
#include "platform/desktop.h"
#include "platform/fs.h"
#include "platform/paths.h"
#include "workspace/clipboard_paste.h"

namespace tovimar {

namespace {

// Used when no help.html lies beside the program; it gets the same `lang` parameter as the local
// file.
constexpr std::string_view kOnlineUserGuide = "https://tovimar.app/guide";

void say(WorkspaceState& state, std::string_view text, NoteNow now) {
    state.notes.set_status_message(text, now);
}

// Newlines stand between paths, with none after the last: "a" and "b" give "a\nb", and an empty
// list gives empty text.
std::string joined_lines(const std::vector<std::string>& paths) {
    std::string out;
    for (const std::string& path : paths) {
        if (!out.empty()) out += '\n';
        out += path;
    }
    return out;
}

}  // namespace

// For "/data/a.txt", form 1 gives "/data", form 2 "a.txt" and form 4 "a". A new form needs a
// number here, a label in path_form_label and a caller that passes it.
std::string path_form_text(const std::string& path, int form) {
    const std::optional<std::string> parent = PathRules::parent(path);
    switch (form) {
        case 1:
            return parent.value_or("");
        case 2:
            return PathRules::last_component(path);
        case 3:
            return file_url_for_path(path);
        case 4: {
            const std::string name = PathRules::last_component(path);
            // The stem is taken from the last component, so a dot in a folder name plays no part.
            // A path without a last component gives empty text.
            return name.empty() ? name : PathRules::stem(name);
        }
        case 5:
            // A path without a parent gives empty text rather than a URL made from nothing.
            return parent ? file_url_for_path(*parent) : std::string();
        default:
            return path;
    }
}

// The labels are also translation keys: copy_path_to_clipboard passes them through tr, so changing
// the wording here means changing the translations as well.
std::string_view path_form_label(int form) {
    switch (form) {
        case 1:
            return "parent dir";
        case 2:
            return "file name";
        case 3:
            return "file URL";
        case 4:
            return "file name (no ext)";
        case 5:
            return "dir URL";
        default:
            return "full path";
    }
}

void copy_path_to_clipboard(WorkspaceState& state, int form, NoteNow now) {
    // One path only, even when several items are selected.
    const std::optional<std::string> path = hovered_path(state);
    if (!path) return say(state, tr("no file selected"), now);
    const std::string text = path_form_text(*path, form);
    // `write_text` may be unset. That case becomes an ordinary error, so one check below covers
    // both a missing clipboard and a failed write.
    const Status copied = state.clipboard.write_text ? state.clipboard.write_text(text)
                                                     : Status(Error{"OpenClipboard failed"});
    if (!copied) {
        return say(state, tr_named("clipboard copy failed: {e}", {{"e", copied.error().message}}),
                   now);
    }
    say(state,
        tr_named("copied {label}: {text}", {{"label", tr(path_form_label(form))}, {"text", text}}),
        now);
}

void stage_selection(WorkspaceState& state, bool cut, NoteNow now) {
    const std::vector<std::string> paths = selected_paths(state);
    if (paths.empty()) return say(state, tr("no file selected"), now);
    const PanePtr pane = active_pane_entity(state);
    PasteStagings& paste = state.paste;
    // Remote paths stay inside the program and never reach the system clipboard. The staging
    // records the target and the paths but not `cut`, so copy and cut stage the same thing here.
    if (const auto* remote = std::get_if<RemoteFolderSource>(&pane->location.source)) {
        paste.clipboard.reset();
        paste.archive.reset();
        paste.remote = RemoteStaging{remote->target, paths};
        return say(
            state,
            tr_count(paths.size(), "staged {n} remote path (paste in a local pane to download)",
                     "staged {n} remote paths (paste in a local pane to download)"),
            now);
    }
    // Entries are kept with their archive and the folder inside it, which the paste needs to find
    // them again. As with remote paths, `cut` is not recorded.
    if (const auto* archive = std::get_if<ArchiveFolderSource>(&pane->location.source)) {
        paste.clipboard.reset();
        paste.remote.reset();
        paste.archive = ArchiveStaging{archive->archive, archive->inner, paths};
        return say(
            state,
            tr_count(paths.size(), "staged {n} archive entry (paste in a local pane to extract)",
                     "staged {n} archive entries (paste in a local pane to extract)"),
            now);
    }
    // The other two stagings go before the new one is set; a leftover would give the next paste
    // two candidates.
    paste.remote.reset();
    paste.archive.reset();
    // Set before the system clipboard is tried and kept if that fails, so the items remain staged
    // inside the program. The failure texts below say "staged" for this reason.
    paste.clipboard = ClipboardStaging{cut, paths};
    const Status written = state.clipboard.write_files ? state.clipboard.write_files(paths, cut)
                                                       : Status(Error{"OpenClipboard failed"});
    // Whole sentences per verb, so each language can place "copied" or "cut" where it belongs.
    struct CountedText {
        std::string_view one;
        std::string_view other;
    };
    static constexpr CountedText kStaged[2][2] = {
        {{"Copied {n} item staged (system clipboard)", "Copied {n} items staged (system clipboard)"},
         {"Copied {n} item staged (system clipboard failed: {error})",
          "Copied {n} items staged (system clipboard failed: {error})"}},
        {{"Cut {n} item staged (system clipboard)", "Cut {n} items staged (system clipboard)"},
         {"Cut {n} item staged (system clipboard failed: {error})",
          "Cut {n} items staged (system clipboard failed: {error})"}},
    };
    // Indexed by verb, then by failure: a cut whose clipboard write failed reads kStaged[1][1].
    // The error text is empty on success, and the success sentences have no place for it.
    const CountedText& text = kStaged[cut][!written];
    const std::string error = written ? std::string() : written.error().message;
    say(state, tr_count(paths.size(), text.one, text.other, {{"error", error}}), now);
}

void paste_clipboard(WorkspaceState& state, NoteNow now) {
    paste_from_system_clipboard(state, false, now);
}

void write_chooser_output(WorkspaceState& state, NoteNow now) {
    const ChooserArgs& chooser = state.chooser_args;
    if (!chooser.active()) return say(state, tr("not in chooser mode"), now);
    const std::vector<std::string> paths = selected_paths(state);
    const PanePtr pane = active_pane_entity(state);
    // Without an active pane the folder is empty text.
    const std::string folder = pane ? PathRules::key(pane->location.current_location) : "";
    const auto fail = [&](const Error& error) {
        say(state, tr_named("chooser failed: {e}", {{"e", error.message}}), now);
    };
    // Each output is optional and written only when its file was named. An empty selection still
    // writes the chooser file, with empty text.
    if (chooser.chooser_file) {
        Status written = write_chooser_file(*chooser.chooser_file, joined_lines(paths),
                                            "write chooser-file failed: {e}");
        // The first failure ends the command before the quit request, so the program stays open
        // and the user can try again. A chooser file already written is left in place when the
        // folder file fails.
        if (!written) return fail(written.error());
    }
    if (chooser.chooser_cwd) {
        Status written =
            write_chooser_file(*chooser.chooser_cwd, folder, "write chooser-cwd failed: {e}");
        if (!written) return fail(written.error());
    }
    say(state, tr("wrote chooser output; exiting"), now);
    state.quit_requested = true;
}

std::string user_guide_url() {
    const std::string language(language_code(current_language_column()));
    if (const std::optional<std::string> exe = current_exe_path()) {
        // The guide is looked for in the folder of the running executable, not in the current
        // directory.
        const std::string guide =
            PathRules::join(PathRules::parent(*exe).value_or("/"), "help.html");
        if (path_exists_no_follow(guide)) return "file://" + guide + "?lang=" + language;
    }
    return std::string(kOnlineUserGuide) + "?lang=" + language;
}

void open_web_address(WorkspaceState& state, std::string address) {
    // The address is moved into the job because the worker may run after this function has
    // returned. An empty result means there is nothing to say.
    launch_reporting_on_worker(
        state.command_runs, "open-address", [address = std::move(address)](LateStatus late) {
            // Failure can arrive in two ways: at once as the returned status, or later through the
            // callback. The callback holds its own copy of `late`, since it may be called after
            // the job has ended.
            const Status opened = open_url_with_desktop(
                address,
                [late](const std::string& message) { late(open_failed_status(message)); });
            return opened ? std::string() : open_failed_status(opened.error().message);
        });
}

void open_user_guide(WorkspaceState& state) { open_web_address(state, user_guide_url()); }

StateHandlerRows path_command_handler_rows() {
    // These helpers build handlers that capture their number or flag by value, because the
    // handlers outlive this function. note_now is called when the key is pressed, not when the
    // table is built.
    const auto form = [](int number) {
        return [number](WorkspaceState& state) { copy_path_to_clipboard(state, number, note_now()); };
    };
    const auto stage = [](bool cut) {
        return [cut](WorkspaceState& state) { stage_selection(state, cut, note_now()); };
    };
    const auto paste = [](WorkspaceState& state) { paste_clipboard(state, note_now()); };
    // The letter rows share their handlers with the Ctrl rows, so both ways act alike. Forms 4 and
    // 5 have no row here; the palette reaches them.
    return {
        {Action::CopyFullPath, form(0)},
        {Action::CopyParentPath, form(1)},
        {Action::CopyFileName, form(2)},
        {Action::CopyFileUrl, form(3)},
        {Action::CopyFiles, stage(false)},
        {Action::CutFiles, stage(true)},
        {Action::PasteFiles, paste},
        letter_handler_row(Action::WiredYank, "y", true, stage(false)),
        letter_handler_row(Action::WiredYankCut, "x", true, stage(true)),
        letter_handler_row(Action::WiredPaste, "p", true, paste),
        {Action::ToggleHelpOverlay, open_user_guide},
    };
}

}  // namespace tovimar
