/*
 * Shapes a listing into rows in two steps: slices of the entries are filtered in parallel into
 * lists of indices, then the joined list is sorted, or kept when the listing already has the
 * wanted order. The same shaping can run as a detached job that sends its rows through a channel.
 * Large listings are also freed on a thread of their own.
 */
#include "pane/rows_shaping.h"

#include <algorithm>

#include "pane/listing_sort.h"
#include "platform/split_work.h"
#include "platform/threads.h"

namespace tovimar {

namespace {

// Each slice writes to its own `out`, so the threads need no lock. The indices come out ascending.
void filter_slice(const std::vector<PaneEntry>& entries, const RowsShape& shape,
                  const CompiledFilter& filter, size_t begin, size_t end, ShapedOrder& out) {
    for (size_t i = begin; i < end; ++i) {
        const PaneEntry& entry = entries[i];
        if (entry.hidden && !shape.show_hidden) continue;
        ++out.passed_hidden;
        if (filter.matches(entry.name, entry.name_lower)) {
            out.order.push_back(static_cast<uint32_t>(i));
        }
    }
}

// The hidden rule and the filter in entry order, split over the cores for a large listing.
ShapedOrder filter_entries(const std::vector<PaneEntry>& entries, const RowsShape& shape) {
    const CompiledFilter filter(shape.filter);
    // The first slice is read below without a check, so split_slices must give at least one even
    // for an empty listing.
    std::vector<ShapedOrder> slices(split_slices(entries.size()));
    run_split(entries.size(), [&](size_t index, size_t begin, size_t end) {
        filter_slice(entries, shape, filter, begin, end, slices[index]);
    });
    ShapedOrder shaped = std::move(slices[0]);
    // Joining in slice order keeps the indices ascending: {1, 3} and {5, 8} become {1, 3, 5, 8}.
    // The kept name order in shape_rows depends on this.
    for (size_t w = 1; w < slices.size(); ++w) {
        shaped.passed_hidden += slices[w].passed_hidden;
        shaped.order.insert(shaped.order.end(), slices[w].order.begin(), slices[w].order.end());
    }
    // The order lives as long as the rows: no growth slack kept per row.
    shaped.order.shrink_to_fit();
    return shaped;
}

}  // namespace

ShapedOrder shape_rows(const std::vector<PaneEntry>& entries, const RowsShape& shape,
                       bool name_ordered) {
    ShapedOrder shaped = filter_entries(entries, shape);
    const bool kept_order = name_ordered && shape.sort_mode == SortMode::name &&
                            shape.ascending && !shape.case_sensitive;
    if (!kept_order) {
        sort_listing_order(entries, shaped.order, shape.sort_mode, shape.ascending,
                           shape.folders_first, shape.case_sensitive, name_ordered);
    } else if (shape.folders_first) {
        // The partition must be stable to keep the names in order within each part: file a, folder
        // b, file c, folder d become b, d, a, c.
        std::ranges::stable_partition(shaped.order,
                                      [&](uint32_t i) { return entries[i].is_dir; });
    }
    return shaped;
}

ShapedRows run_rows_shaping(const RowsShapingRequest& request) {
    // Passing true means the request's entries must already be in the reader's name order;
    // otherwise a sort by name would be skipped wrongly.
    ShapedOrder shaped = shape_rows(*request.entries, request.shape, true);
    // Made here with its index, so that the UI thread never waits for either.
    ShownRows rows(request.entries, std::move(shaped.order));
    // The key, generation and task go back unchanged, so the receiver can tell which request the
    // rows answer.
    return ShapedRows{request.pane_id, request.rows_key,  request.generation,
                      request.task,    std::move(rows), shaped.passed_hidden};
}

void start_rows_shaping_thread(RowsShapingRequest request,
                               std::shared_ptr<Channel<ShapedRows>> results) {
    // The detached thread shares ownership of the channel and owns the request, so both outlive
    // the caller.
    spawn_named_thread("pane-shape", [request = std::move(request), results] {
        results->send(run_rows_shaping(request));
    }).detach();
}

void release_rows(ShownRows::Entries entries) {
    // The count includes this parameter, so the caller must move its hold in: a copy kept by the
    // caller makes the count 2 and nothing is handed over.
    if (!entries || entries.use_count() > 1 || entries->size() <= kShapeOffThreadRows) return;
    // The empty body is enough: the closure holds the last reference, and the entries are freed
    // with it.
    spawn_named_thread("pane-release", [entries = std::move(entries)] {}).detach();
}

}  // namespace tovimar
