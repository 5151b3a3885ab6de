#include "pane/ui/rows_shaping_runner.h"

#include "pane/pane_rows.h"
#include "pane/rows_shaping.h"
#include "pane/ui/pane_result_poller.h"

namespace tovimar {

void attach_rows_shaping_runner(const std::shared_ptr<MidColumnPanel>& pane, QObject* owner) {
    auto results = std::make_shared<Channel<ShapedRows>>();
    const std::function<void()> poll = poll_pane_results<ShapedRows>(
        pane, owner, 30, results,
        // It announces the change.
        [](MidColumnPanel& target, ShapedRows shaped) {
            apply_shaped_rows(target, std::move(shaped));
        },
        [](const MidColumnPanel& target) { return target.listing.shaping.task != nullptr; });
    pane->jobs.shape_rows = [results, poll](RowsShapingRequest request) {
        start_rows_shaping_thread(std::move(request), results);
        poll();
    };
    // A job asked for before this runner existed never answers: the next rebuild asks again.
    if (pane->listing.shaping.task) {
        pane->listing.shaping.task.reset();
        pane->listing.shaping.rows_key.clear();
    }
}

}  // namespace tovimar
