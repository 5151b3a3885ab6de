/*
 * Runs name searches on detached threads and brings the outcome back to the pane. The pane's
 * search job starts a thread, the thread sends one result into a channel and wakes the UI, and the
 * wake drains the channel into the pane. The channel belongs to one pane, while the wake topic is
 * shared, so a wake may find nothing to take.
 */
#include "pane/ui/pane_search_runner.h"

#include "data/translation.h"
#include "data/ui_wake.h"
#include "pane/pane_results.h"
#include "pane/pane_rows.h"
#include "pane/ui/pane_result_poller.h"
#include "platform/threads.h"
#include "search/index_search.h"

namespace tovimar {
namespace {

void start_pane_search_thread(PaneSearchRequest request,
                              std::shared_ptr<Channel<PaneSearchResult>> results) {
    spawn_named_thread("index-search", [request = std::move(request), results] {
        PaneSearchResult result{request.pane_id, request.generation, request.task};
        // Set before the search so that a result is sent whatever happens. An exception leaving
        // the thread function would end the process.
        result.hits = Error{tr("index search thread interrupted")};
        try {
            IndexSearchResult found = index_search(request.query, request.scope);
            result.hits = SearchHits{std::move(found.hits), std::move(found.label)};
        } catch (...) {
            // The search ended without an outcome: the interrupted text stands in for it.
        }
        results->send(std::move(result));
        // The wake comes after the send: no timer looks at this channel, so an earlier wake could
        // find it empty and leave the result waiting for another one.
        wake_ui(UiWakeTopic::searches);
    }).detach();
}

}  // namespace

void attach_pane_search_runner(const std::shared_ptr<MidColumnPanel>& pane, QObject* owner) {
    auto results = std::make_shared<Channel<PaneSearchResult>>();
    take_pane_results_when_woken<PaneSearchResult>(
        pane, owner, UiWakeTopic::searches, results,
        [](MidColumnPanel& target, PaneSearchResult result) {
            apply_search_result(target, std::move(result));
        });
    pane->jobs.search = [results](PaneSearchRequest request) {
        start_pane_search_thread(std::move(request), results);
    };
    if (pane->work.searching) run_pane_search(*pane);
}

}  // namespace tovimar
