/*
 * Answers recorded pane jobs by hand and checks what the pane takes over, reports or drops.
 * Navigating in the harness records a request, and a test builds the result from that request's
 * pane id, generation and task, so it can answer an outdated job as easily as the current one.
 * Accepted results change the pane's listing and work fields, while their message goes to the
 * shared state, where take_pending_state collects it. Drop outcomes need no recorded request and
 * are applied directly.
 */
#include "pane/pane_results.h"

#include <gtest/gtest.h>

#include "navigation_harness.h"
#include "pane/pane_navigation.h"
#include "support/temp_dir.h"

namespace tovimar {
namespace {

using testing::NavigationHarness;
using testing::TempDir;

// Built afresh at each call, so a test can move one copy into a result and compare the pane's rows
// with another.
std::vector<RemoteEntry> two_remote_rows() {
    return {{"a", "/srv/a", "drwxr-xr-x", "", 0, true},
            {"b", "/srv/b", "-rw-r--r--", "", 3, false}};
}

// Copies the identity of the request into the answer; rows takes either entries or an Error, so
// one helper serves both outcomes.
RemoteListingResult listing_for(const RemoteListingRequest& request,
                                Result<std::vector<RemoteEntry>> rows) {
    return {request.pane_id, request.generation, request.task, std::move(rows)};
}

TEST(PaneResultsRemote, LateListingIsDroppedCurrentOneApplied) {
    NavigationHarness h("/");
    // Neither listing has been answered when the second one starts, so job 0 is already outdated
    // when its rows arrive.
    navigate_pane(h.pane, "sftp://host/srv");
    navigate_pane(h.pane, "sub");
    ASSERT_EQ(h.remote_jobs.size(), 2u);
    EXPECT_FALSE(apply_remote_listing(h.pane, listing_for(h.remote_jobs[0], two_remote_rows())));
    EXPECT_TRUE(h.pane.listing.remote_rows.empty());
    h.status();

    EXPECT_TRUE(apply_remote_listing(h.pane, listing_for(h.remote_jobs[1], two_remote_rows())));
    EXPECT_EQ(h.pane.listing.remote_rows, two_remote_rows());
    EXPECT_FALSE(h.pane.work.remote_loading);
    EXPECT_EQ(h.status(), "remote directory loaded (2 items)");

    // The pane stays on the remote source for "/": this starts a third remote job, and the
    // std::get below relies on it.
    navigate_pane(h.pane, "/");
    ASSERT_EQ(h.remote_jobs.size(), 3u);
    // A lost connection is said as it is; a refused login without a password asks for one
    // through the connection form; only a refused password mentions credentials.
    struct Failure {
        const char* password;
        const char* error;
        const char* notice;
        bool asks;
    };
    const Failure failures[] = {
        {"", "ssh failed (exit code: 255): ssh: connect to host h port 22: Connection refused",
         "remote listing failed: ssh failed (exit code: 255): ssh: connect to host h port 22: "
         "Connection refused",
         false},
        {"", "ssh failed (exit code: 255): u@host: Permission denied (publickey,password).",
         "u@host asks for a password: enter it in the connection form", true},
        {"pw", "ssh failed (exit code: 255): u@host: Permission denied (publickey,password).",
         "remote listing failed: ssh failed (exit code: 255): u@host: Permission denied "
         "(publickey,password). (configure credentials in the remote overlay and retry)",
         false},
    };
    // The same third job is answered once per case and accepted each time: applying a result does
    // not use up its generation and task.
    for (const Failure& f : failures) {
        SCOPED_TRACE(f.error);
        auto& target = std::get<RemoteFolderSource>(h.pane.location.source).target;
        target.user = "u";
        // The password is set in the pane after the request was recorded, and the answer does not
        // carry it. The choice between asking and reporting therefore rests on the pane's target
        // when the answer arrives.
        target.password = f.password;
        EXPECT_TRUE(apply_remote_listing(h.pane, listing_for(h.remote_jobs.back(), Error{f.error})));
        EXPECT_TRUE(h.pane.listing.remote_rows.empty());
        EXPECT_EQ(h.pane.listing.listing_notice, f.notice);
        const PendingState pending = h.shared->take_pending_state();
        EXPECT_EQ(pending.status_text, f.notice);
        EXPECT_EQ(pending.pending_request,
                  f.asks ? std::optional<std::string>("remote-password:" + h.pane.id) : std::nullopt);
    }
    navigate_pane(h.pane, "search://x");
    navigate_pane(h.pane, "/tmp");
    // Job 2 was accepted above; once the pane has left for a search and then a local folder, its
    // answer is refused.
    EXPECT_FALSE(apply_remote_listing(h.pane, listing_for(h.remote_jobs[2], two_remote_rows())));
}

TEST(PaneResultsRemote, OperationOutcomes) {
    NavigationHarness h("/");
    navigate_pane(h.pane, "sftp://host/srv");
    apply_remote_op_result(h.pane, RemoteOpSuccess{"renamed a to b"});
    EXPECT_EQ(h.status(), "renamed a to b");
    // Navigation gave the first job, the successful operation the second, so the folder is listed
    // again. The failure below leaves the count at 2.
    EXPECT_EQ(h.remote_jobs.size(), 2u);
    apply_remote_op_result(h.pane, RemoteOpFailure{"permission denied"});
    EXPECT_EQ(h.status(), "remote operation failed: permission denied");
    EXPECT_EQ(h.pane.listing.listing_notice, "remote operation failed: permission denied");
    EXPECT_FALSE(h.pane.work.remote_loading);
    EXPECT_EQ(h.remote_jobs.size(), 2u);
}

TEST(PaneResultsSearch, LateResultIsDroppedCurrentOneApplied) {
    NavigationHarness h("/");
    navigate_pane(h.pane, "search://old");
    navigate_pane(h.pane, "search://new");
    ASSERT_EQ(h.search_jobs.size(), 2u);
    const auto result_for = [](const PaneSearchRequest& r, Result<SearchHits> hits) {
        return PaneSearchResult{r.pane_id, r.generation, r.task, std::move(hits)};
    };
    const SearchHits found{{{"/home/notes.txt", false, 4}}, "fd"};
    EXPECT_FALSE(apply_search_result(h.pane, result_for(h.search_jobs[0], found)));
    EXPECT_TRUE(h.pane.listing.search_hits.empty());
    h.status();
    EXPECT_TRUE(apply_search_result(h.pane, result_for(h.search_jobs[1], found)));
    EXPECT_EQ(h.pane.listing.search_hits.size(), 1u);
    EXPECT_EQ(h.pane.listing.search_note, "fd");
    EXPECT_FALSE(h.pane.work.searching);
    EXPECT_EQ(h.status(), "index search: 1 hit via fd");
    // A job may be answered again; this error is accepted too and clears the hits and the note of
    // the earlier success.
    EXPECT_TRUE(apply_search_result(h.pane, result_for(h.search_jobs[1], Error{"no index"})));
    EXPECT_TRUE(h.pane.listing.search_hits.empty());
    EXPECT_FALSE(h.pane.listing.search_note);
    EXPECT_EQ(h.status(), "index search failed: no index");
}

TEST(PaneResultsDrop, TypedOutcomes) {
    struct Case {
        const char* name;
        PaneDropOutcome outcome;
        const char* status;
        bool finished;
        uint64_t fingerprint;
    };
    // The outcome's type decides, not its text: the last case has "cancelled" and "Aborted" in its
    // message and still counts as a failure. Only a finished drop moves the fingerprint, from 7 to
    // 8.
    const Case cases[] = {
        {"done", PaneDropDone{}, "copy done", true, 8},
        {"cancelled", PaneDropCancelled{}, "cancelled", false, 7},
        {"failed, Aborted in a name", PaneDropFailed{"cancelled-orders.pdf: Aborted copy"},
         "copy failed: cancelled-orders.pdf: Aborted copy", false, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavigationHarness h("/");
        h.pane.work.folder_fingerprint = 7;
        int events = 0;
        h.shared->on_event = [&] { ++events; };
        ::testing::internal::CaptureStderr();
        apply_pane_drop_result(h.pane, "copy", c.outcome);
        const std::string err = ::testing::internal::GetCapturedStderr();
        const PendingState taken = h.shared->take_pending_state();
        EXPECT_EQ(taken.status_text, c.status);
        EXPECT_EQ(taken.ops_finished, c.finished);
        EXPECT_EQ(h.pane.work.folder_fingerprint, c.fingerprint);
        EXPECT_EQ(events, 1);
        const bool failed = std::holds_alternative<PaneDropFailed>(c.outcome);
        // Only a failure is logged, and without the "copy failed: " that its status text has in
        // front.
        EXPECT_EQ(err, failed ? "[pane-drop] cancelled-orders.pdf: Aborted copy\n" : "");
    }
}

}  // namespace
}  // namespace tovimar
