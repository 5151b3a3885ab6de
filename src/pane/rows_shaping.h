#pragma once
// The filter and sort that turn a listing into a pane's rows: an order of indices into the
// listing, never a copy of its entries. A local listing of more than kShapeOffThreadRows entries
// is shaped by a job off the UI thread (see rebuild_pane_rows).

#include <cstddef>
#include <cstdint>
#include <vector>

#include "data/channel.h"
#include "pane/pane_jobs.h"

namespace tovimar {

inline constexpr size_t kShapeOffThreadRows = 50'000;

struct ShapedOrder {
    std::vector<uint32_t> order;  // indices into the entries, in display order
    uint64_t passed_hidden = 0;   // entries the hidden rule let through, before the filter
};

// The entries that pass the hidden rule and the filter, in the shape's order. When `name_ordered`
// (a local listing, in the reader's name order) the name order ascending and case-insensitive is
// the entries' own, so it is kept rather than sorted again.
ShapedOrder shape_rows(const std::vector<PaneEntry>& entries, const RowsShape& shape,
                       bool name_ordered);

// The body of a shaping job, on whatever thread runs it.
ShapedRows run_rows_shaping(const RowsShapingRequest& request);

// Starts `run_rows_shaping` on a named thread that sends its result into `results`.
void start_rows_shaping_thread(RowsShapingRequest request,
                               std::shared_ptr<Channel<ShapedRows>> results);

// Drops `entries` on a thread of its own when they are many and this was the last hold on them:
// freeing a million entries would stall a frame of the UI thread.
void release_rows(ShownRows::Entries entries);

}  // namespace tovimar
