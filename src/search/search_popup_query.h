#pragma once
// The search popup's worker: one name search (`index_search`) on the thread "search-pop", its
// first 300 hits made into popup rows (one stat each), handed back over a channel that closes
// when the worker ends.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "data/channel.h"
#include "search/index_search.h"
#include "search/search_popup.h"

namespace tovimar {

// Rows for the first 300 hits, in result order; the time follows links, size and kind come from
// the hit.
std::vector<SearchPopupRow> search_popup_rows(const std::vector<IndexHit>& hits);

// Searches, logs "== pop res q={} {}ms {} ==" and returns the rows.
SearchPopupOutcome run_search_popup_query(const std::string& query,
                                          const std::optional<std::string>& scope,
                                          const NameSearch& search);

// Starts the thread; its channel gets one outcome and then closes (closed with none: the worker
// ended without an answer), and then `wake` runs on the worker. `search` defaults to
// `index_search`.
std::shared_ptr<Channel<SearchPopupOutcome>> start_search_popup_query(
    std::string query, std::optional<std::string> scope, NameSearch search = {},
    std::function<void()> wake = {});

// A text in double quotes with `"` and `\` escaped, as the key log shows queries.
std::string quoted_for_log(std::string_view text);

}  // namespace tovimar
