/*
 * Brings the outcome of background jobs into the pane's state. Listings and searches must first
 * match the pane's source, generation and task; an accepted result ends the loading state,
 * replaces or clears the rows and empties rows_key so that the view builds them anew. Messages go
 * through the shared selection model, which may be absent, so it is tested before each use.
 */
#include "pane/pane_results.h"

#include <cstdio>

#include "data/plural_words.h"
#include "data/translation.h"
#include "pane/pane_rows.h"
#include "remote/remote_failure.h"
#include "remote/ssh_auth.h"

namespace tovimar {

bool apply_remote_listing(MidColumnPanel& pane, RemoteListingResult result) {
    if (!std::holds_alternative<RemoteFolderSource>(pane.location.source) ||
        !accepts_remote_listing(pane, result.generation, result.task)) {
        return false;
    }
    pane.work.remote_loading = false;
    if (result.rows) {
        pane.listing.remote_rows = std::move(result.rows).value();
        pane.listing.listing_notice.reset();
        // The listing arrives on its own: wake the workspace so the status line shows it.
        if (pane.pane_selection) {
            const std::size_t n = pane.listing.remote_rows.size();
            pane.pane_selection->post_status_tr(plural_key(n, "remote directory loaded ({n} item)",
                                                           "remote directory loaded ({n} items)"),
                                                {{"n", std::to_string(n)}});
        }
    } else {
        // The old rows go, so that a failed listing does not leave entries of another folder under
        // the new location.
        pane.listing.remote_rows.clear();
        const std::string& error = result.rows.error().message;
        const RemoteTarget& target = std::get<RemoteFolderSource>(pane.location.source).target;
        const bool refused_login = remote_failure_kind(error) == RemoteFailureKind::authentication;
        std::string notice;
        // With no password and no key path set, a refused login is taken as a request for
        // credentials and the form is opened. If either was set, the notice carries the error
        // instead.
        if (refused_login && target.password.empty() && trimmed_key_path(target).empty()) {
            // No password was tried: the server asks for one, and the connection form does.
            notice = tr_named("{user}@{host} asks for a password: enter it in the connection form",
                              {{"user", target.user}, {"host", target.host}});
            if (pane.pane_selection) {
                pane.pane_selection->request_remote_password(pane.id);
            }
        } else if (refused_login) {
            notice = tr_named(
                "remote listing failed: {e} (configure credentials in the remote overlay and retry)",
                {{"e", error}});
        } else {
            notice = tr_named("remote listing failed: {e}", {{"e", error}});
        }
        if (pane.pane_selection) pane.pane_selection->post_status(notice);
        // Moved last, because the status line above still needs the text. The notice stays with
        // the pane until a later listing succeeds or the source is reset.
        pane.listing.listing_notice = std::move(notice);
    }
    pane.listing.rows_key.clear();
    pane.changed();
    return true;
}

bool apply_search_result(MidColumnPanel& pane, PaneSearchResult result) {
    if (!std::holds_alternative<SearchResultsSource>(pane.location.source) ||
        !accepts_search_result(pane, result.generation, result.task)) {
        return false;
    }
    pane.work.searching = false;
    // The hits arrive on their own: the status line is woken to show them.
    if (result.hits) {
        SearchHits found = std::move(result.hits).value();
        // Counted before the hits are moved into the pane, since the message below needs the
        // number.
        const std::size_t n = found.hits.size();
        pane.listing.search_hits = std::move(found.hits);
        pane.listing.search_note = found.backend;
        if (pane.pane_selection) {
            pane.pane_selection->post_status_tr(
                plural_key(n, "index search: {n} hit via {backend}",
                           "index search: {n} hits via {backend}"),
                {{"n", std::to_string(n)}, {"backend", found.backend}});
        }
    } else {
        pane.listing.search_hits.clear();
        // The note names the search that supplied the shown hits, so it goes together with them.
        pane.listing.search_note.reset();
        if (pane.pane_selection) {
            pane.pane_selection->post_status_tr("index search failed: {e}",
                                                {{"e", result.hits.error().message}});
        }
    }
    pane.listing.rows_key.clear();
    pane.changed();
    return true;
}

void apply_remote_op_result(MidColumnPanel& pane, const RemoteOpResult& result) {
    pane.work.remote_loading = false;
    // A finished operation has changed the remote folder, so it is listed again. After a failure
    // the rows stay and only the notice changes, unlike after a failed listing.
    if (const auto* done = std::get_if<RemoteOpSuccess>(&result)) {
        // The listing's own "loading" text would hide the job's message.
        start_remote_listing(pane);
        if (pane.pane_selection) pane.pane_selection->post_status(done->message);
    } else {
        std::string notice = tr_named("remote operation failed: {e}",
                                      {{"e", std::get<RemoteOpFailure>(result).error}});
        if (pane.pane_selection) pane.pane_selection->post_status(notice);
        pane.listing.listing_notice = std::move(notice);
    }
    pane.changed();
}

void apply_pane_drop_result(MidColumnPanel& pane, std::string_view kind_label,
                            const PaneDropOutcome& outcome) {
    PaneSelection* shared = pane.pane_selection.get();
    if (std::holds_alternative<PaneDropDone>(outcome)) {
        // Raising the number makes the next watch tick read the folder again, so the dropped items
        // appear without a reread here.
        pane.work.folder_fingerprint += 1;
        if (shared) shared->mark_operation_done(kind_label);
    } else if (std::holds_alternative<PaneDropCancelled>(outcome)) {
        // A cancel is reported as such and not as a failure; the fingerprint is left alone.
        if (shared) shared->post_status("cancelled");
    } else {
        const std::string& error = std::get<PaneDropFailed>(outcome).error;
        if (shared) {
            shared->post_status_tr("{kind_label} failed: {e}",
                                   {{"kind_label", kind_label}, {"e", error}});
        }
        // Written whether or not there is a shared model, so the error also leaves a trace for a
        // pane without a status line.
        std::fprintf(stderr, "[pane-drop] %s\n", error.c_str());
    }
    pane.changed();
}

}  // namespace tovimar
