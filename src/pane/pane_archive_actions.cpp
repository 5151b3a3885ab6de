/*
 * Turns context-menu choices into extraction, compression and open-with requests. Extraction
 * narrows the chosen paths to archives, pairs each with a destination and hands the workspace one
 * batch; compression passes the items and one archive path. The prompting variants work in two
 * steps: the items are gathered before the prompt opens, the destination is settled when the
 * answer arrives. open_with_application alone goes through a pane hook instead of the workspace.
 */
#include "pane/pane_archive_actions.h"

#include "data/text_format.h"
#include "data/translation.h"
#include "pane/pane_rows.h"
#include "platform/paths.h"

namespace tovimar {

namespace {

// A path without a parent falls back to ".", the working directory.
std::string folder_of(const std::string& path) { return PathRules::parent(path).value_or("."); }

void extract_each(MidColumnPanel& pane, const std::string& clicked, bool into_new_folder) {
    const std::shared_ptr<PaneWorkspaceLink> workspace = pane.workspace.lock();
    if (!workspace) return;
    std::vector<ArchiveExtraction> extractions;
    for (std::string& archive : archives_among(selected_paths_or(pane, clicked))) {
        extractions.push_back(into_new_folder ? next_selected_archive(archive)
                                              : ArchiveExtraction{archive, folder_of(archive)});
    }
    // When no archive is among the items, the workspace is not called at all, so it never gets an
    // empty batch from here.
    if (!extractions.empty()) workspace->extract_archives(std::move(extractions));
}

}  // namespace

void extract_here(MidColumnPanel& pane, const std::string& clicked) {
    extract_each(pane, clicked, false);
}

void extract_to_folder(MidColumnPanel& pane, const std::string& clicked) {
    extract_each(pane, clicked, true);
}

void extract_to_prompt(MidColumnPanel& pane, const std::string& clicked) {
    const std::shared_ptr<PaneWorkspaceLink> workspace = pane.workspace.lock();
    if (!workspace) return;
    // Gathered before the prompt, so changing the selection while it is open does not change what
    // is extracted.
    std::vector<std::string> archives = archives_among(selected_paths_or(pane, clicked));
    std::weak_ptr<PaneWorkspaceLink> link = pane.workspace;
    // The callback may run after this function returns, so it holds the weak handle and its own
    // list, not the pane reference, and does not keep the workspace alive.
    workspace->prompt_folder(tr("Extract to..."), [link, archives = std::move(archives)](
                                                      std::optional<std::string> folder) {
        const std::shared_ptr<PaneWorkspaceLink> workspace = link.lock();
        if (!folder || !workspace) return;
        std::vector<ArchiveExtraction> extractions;
        // Every archive gets the same destination: "/a/x.zip" and "/b/y.zip" with "/out" picked
        // become two extractions into "/out".
        for (const std::string& archive : archives) extractions.push_back({archive, *folder});
        workspace->extract_archives(std::move(extractions));
    });
}

// The archive path is passed on as given; unlike the other two compress functions, this one looks
// for no free name.
void compress_items(MidColumnPanel& pane, const std::string& clicked, const std::string& archive) {
    if (const std::shared_ptr<PaneWorkspaceLink> workspace = pane.workspace.lock()) {
        workspace->compress_selection(selected_paths_or(pane, clicked), archive);
    }
}

void compress_folder_beside(MidColumnPanel& pane, const std::string& folder) {
    const std::shared_ptr<PaneWorkspaceLink> workspace = pane.workspace.lock();
    if (!workspace) return;
    std::string stem = PathRules::last_component(folder);
    // A path that yields no last component still needs a file name.
    if (stem.empty()) stem = "archive";
    workspace->compress_selection({folder}, unique_child_path(folder_of(folder), stem, "zip"));
}

void compress_to_prompt(MidColumnPanel& pane, const std::string& clicked, const std::string& name) {
    const std::shared_ptr<PaneWorkspaceLink> workspace = pane.workspace.lock();
    if (!workspace) return;
    std::weak_ptr<PaneWorkspaceLink> link = pane.workspace;
    // The items are fixed now, but the free zip name is looked up in the callback, because it
    // depends on the folder picked.
    workspace->prompt_folder(tr("Compress to..."), [link, items = selected_paths_or(pane, clicked),
                                                    name](std::optional<std::string> folder) {
        const std::shared_ptr<PaneWorkspaceLink> workspace = link.lock();
        if (!folder || !workspace) return;
        workspace->compress_selection(items, unique_child_path(*folder, name, "zip"));
    });
}

void open_with_application(MidColumnPanel& pane, const std::string& handler_id,
                           const std::string& path) {
    // With no hook set, the choice does nothing.
    if (pane.hooks.invoke_open_with) pane.hooks.invoke_open_with(handler_id, path);
}

}  // namespace tovimar
