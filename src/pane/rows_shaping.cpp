#include "pane/rows_shaping.h"

#include <algorithm>

#include "pane/listing_sort.h"
#include "platform/threads.h"

namespace tovimar {

ShapedOrder shape_rows(const std::vector<PaneEntry>& entries, const RowsShape& shape,
                       bool name_ordered) {
    const CompiledFilter filter(shape.filter);
    ShapedOrder shaped;
    for (uint32_t i = 0; i < entries.size(); ++i) {
        const PaneEntry& entry = entries[i];
        if (entry.hidden && !shape.show_hidden) continue;
        ++shaped.passed_hidden;
        if (filter.matches(entry.name, entry.name_lower)) shaped.order.push_back(i);
    }
    const bool kept_order = name_ordered && shape.sort_mode == SortMode::name &&
                            shape.ascending && !shape.case_sensitive;
    if (!kept_order) {
        sort_listing_order(entries, shaped.order, shape.sort_mode, shape.ascending,
                           shape.folders_first, shape.case_sensitive, name_ordered);
    } else if (shape.folders_first) {
        std::ranges::stable_partition(shaped.order,
                                      [&](uint32_t i) { return entries[i].is_dir; });
    }
    return shaped;
}

ShapedRows run_rows_shaping(const RowsShapingRequest& request) {
    ShapedOrder shaped = shape_rows(*request.entries, request.shape, true);
    return ShapedRows{request.pane_id,
                      request.rows_key,
                      request.generation,
                      request.task,
                      ShownRows(request.entries, std::move(shaped.order)),
                      shaped.passed_hidden};
}

void start_rows_shaping_thread(RowsShapingRequest request,
                               std::shared_ptr<Channel<ShapedRows>> results) {
    spawn_named_thread("pane-shape", [request = std::move(request), results] {
        results->send(run_rows_shaping(request));
    }).detach();
}

void release_rows(ShownRows::Entries entries) {
    if (!entries || entries.use_count() > 1 || entries->size() <= kShapeOffThreadRows) return;
    spawn_named_thread("pane-release", [entries = std::move(entries)] {}).detach();
}

}  // namespace tovimar
