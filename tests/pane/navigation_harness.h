/*
 * Joins a real MidColumnPanel to fake jobs and hooks, so a test can drive the pane and then read
 * what it asked for. Local listings and archive replies are applied before the request returns,
 * while remote and search requests wait in their vectors without a reply. The callbacks capture
 * this, so a harness must stay where it was built.
 */
#pragma once
// A pane for navigation tests: a temp Data folder, local listings and archive reads run inline,
// remote listings and searches recorded, and every other hook recorded.

#include <memory>
#include <string>
#include <vector>

#include "pane/mid_column_panel.h"
#include "pane/pane_rows.h"
#include "support/temp_data_dir.h"

namespace tovimar::testing {

struct NavigationHarness {
    TempDataDir data;
    std::vector<RemoteListingRequest> remote_jobs;
    std::vector<PaneSearchRequest> search_jobs;
    std::vector<std::pair<std::string, std::string>> archive_reads;
    std::vector<OpenWithSystemRequest> system_opens;
    int folder_size_starts = 0;
    int tree_clears = 0;
    int changes = 0;
    std::shared_ptr<PaneSelection> shared = std::make_shared<PaneSelection>();
    MidColumnPanel pane;

    // Archives that the fake reader opens; any other path fails with "not an archive".
    std::vector<std::string> archives;

    explicit NavigationHarness(const std::string& start = "/") {
        PaneJobs jobs;
        jobs.list_local = [this](LocalListingRequest request) {
            apply_local_listing(pane, run_local_listing(request));
        };
        jobs.list_remote = [this](RemoteListingRequest r) { remote_jobs.push_back(r); };
        jobs.search = [this](PaneSearchRequest r) { search_jobs.push_back(r); };
        jobs.list_archive = [this](ArchiveListingRequest r) {
            archive_reads.emplace_back(r.archive, r.inner);
            // The reply carries the pane id, generation and task of its request back to the pane.
            ArchiveListing listing{r.pane_id, r.archive, r.inner, r.generation, r.task};
            // The error stands unless the loop finds the archive, in which case a single file row
            // replaces it.
            listing.rows = Error{"not an archive"};
            for (const std::string& known : archives) {
                if (known == r.archive)
                    listing.rows = std::vector<ArchiveListingRow>{{"f.txt", "f.txt", 1, false}};
            }
            apply_archive_listing(pane, std::move(listing));
        };
        pane = new_mid_column_panel("mid-left", shared, std::move(jobs), {"/"});
        // Set directly and not by navigating, so the pane starts without a history entry. The
        // hooks come later still, so the counters hold only what the test itself causes.
        pane.location.current_location = start;
        pane.on_change = [this] { ++changes; };
        pane.hooks.start_folder_size = [this](MidColumnPanel&) { ++folder_size_starts; };
        pane.hooks.clear_tree_state = [this](MidColumnPanel&) { ++tree_clears; };
        pane.hooks.open_with_system = [this](OpenWithSystemRequest r) {
            system_opens.push_back(r);
        };
    }

    std::string status() { return shared->take_pending_state().status_text.value_or(""); }
};

}  // namespace tovimar::testing
