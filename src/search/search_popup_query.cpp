/*
 * Runs a popup search away from the caller's thread and turns its hits into rows ready to show.
 * The caller gets a channel at once; a detached worker searches, builds the rows, logs the result
 * and sends a single outcome. A guard object then closes the channel and wakes the view, whether
 * the search succeeded or threw. The worker shares nothing with the popup except that channel and
 * what the two callbacks carry.
 */
#include "search/search_popup_query.h"

#include <sys/stat.h>

#include <chrono>

#include "data/app_log.h"
#include "data/text_format.h"
#include "data/utf8.h"
#include "platform/paths.h"
#include "platform/split_work.h"
#include "platform/threads.h"

namespace tovimar {
namespace {

std::optional<uint64_t> modified_filetime(const std::string& path) {
    struct stat st {};
    // Times before 1970 give none, because the cast to unsigned would turn a negative second count
    // into a huge one. One and a half seconds after 1970 adds 15,000,000 ticks to the epoch
    // constant.
    if (::stat(path.c_str(), &st) != 0 || st.st_mtim.tv_sec < 0) return std::nullopt;
    return kUnixEpochFiletime + static_cast<uint64_t>(st.st_mtim.tv_sec) * 10'000'000ULL +
           static_cast<uint64_t>(st.st_mtim.tv_nsec) / 100;
}

// Closes the channel however the worker ends, then wakes the view.
struct CloseAtEnd {
    std::shared_ptr<Channel<SearchPopupOutcome>> channel;
    std::function<void()> wake;
    ~CloseAtEnd() {
        // Closing comes before waking, so a view that looks at once finds the channel in its final
        // state.
        channel->close();
        if (wake) wake();
    }
};

}  // namespace

std::string quoted_for_log(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

std::vector<SearchPopupRow> search_popup_rows(const std::vector<IndexHit>& hits) {
    // All rows exist before the work is split, so each thread fills its own index range without a
    // lock and row i still belongs to hit i.
    std::vector<SearchPopupRow> rows(std::min(hits.size(), kSearchPopupRowLimit));
    // Each row asks the file system for its time: a full page of rows asks on several threads.
    constexpr size_t min_split_rows = 100;  // fewer are read faster than threads start
    run_split(
        rows.size(),
        [&](size_t, size_t begin, size_t end) {
            for (size_t i = begin; i < end; ++i) {
                const IndexHit& hit = hits[i];
                SearchPopupRow& row = rows[i];
                row.path = hit.path;
                const std::string last = PathRules::last_component(hit.path);
                // A path such as "/" has no last component and is shown whole. Only the shown
                // texts are made valid UTF-8; `path` keeps its original bytes so it still names
                // the file.
                row.name = to_valid_utf8(last.empty() ? hit.path : last);
                row.folder = to_valid_utf8(PathRules::parent(hit.path).value_or(""));
                row.modified = modified_filetime(hit.path);
                row.size = hit.size;
                row.is_dir = hit.is_dir;
            }
        },
        min_split_rows);
    return rows;
}

SearchPopupOutcome run_search_popup_query(const std::string& query,
                                          const std::optional<std::string>& scope,
                                          const NameSearch& search) {
    const auto started = std::chrono::steady_clock::now();
    // A supplied search receives no limits from here; the row limit still holds because the row
    // builder cuts the hits.
    IndexSearchResult result = search ? search(query, scope)
                                      : index_search(query, scope,
                                                     {.first_hits = kSearchPopupRowLimit,
                                                      .index_wait = kSearchPopupIndexWait});
    SearchPopupOutcome outcome{query, scope, SearchPopupFound{std::move(result.label), {}}};
    // Taken before the rows are built, so the logged time covers the search and not the file time
    // lookups.
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - started)
                        .count();
    SearchPopupFound& found = outcome.found.value();
    found.rows = search_popup_rows(result.hits);
    append_key_log("== pop res q=" + quoted_for_log(query) + " " + std::to_string(ms) + "ms Ok((" +
                   quoted_for_log(found.label) + ", " +
                   std::to_string(result.total.value_or(result.hits.size())) +
                   ")) ==");
    return outcome;
}

std::shared_ptr<Channel<SearchPopupOutcome>> start_search_popup_query(
    std::string query, std::optional<std::string> scope, NameSearch search,
    std::function<void()> wake) {
    auto channel = std::make_shared<Channel<SearchPopupOutcome>>();
    // Everything is captured by value, because the detached thread can outlive both the caller and
    // the popup.
    spawn_named_thread("search-pop", [channel, query = std::move(query), scope = std::move(scope),
                                      search = std::move(search), wake = std::move(wake)] {
        // Declared outside the try block so that it is destroyed after the send. An exception
        // leaving the thread function would end the whole process.
        const CloseAtEnd close{channel, wake};
        try {
            channel->send(run_search_popup_query(query, scope, search));
        } catch (...) {
            // No answer: the popup sees the channel close empty.
        }
    }).detach();
    return channel;
}

}  // namespace tovimar
