#pragma once
// The preview panel's disk-usage state and every operation on it: opening a root as a shallow
// tree, starting and cancelling the full scan, expanding rows, and the results of the scan
// jobs, each applied only while the generation it carries is current.

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "preview/disk_scan_jobs.h"
#include "preview/preview_panel.h"

namespace tovimar {

struct DiskUsageState {
    // A job whose one answer is a folder node, with the generation it was started in.
    struct NodeJob {
        std::shared_ptr<Channel<std::optional<DiskScanTree>>> channel;
        uint64_t generation = 0;
        bool sized = false;  // a size walk (else a shallow listing)
    };

    std::string scan_root;  // a mount point or folder
    std::string scan_status;
    std::optional<DiskScanTree> scan_tree;
    uint64_t tree_version = 0;  // raised whenever `scan_tree` changes
    uint64_t scan_elapsed_ms = 0;
    std::set<std::string> scan_view;  // path keys of expanded rows
    ScanCancel scan_cancel = std::make_shared<std::atomic<bool>>(false);
    uint64_t scan_generation = 0;
    std::shared_ptr<Channel<ScanMessage>> scan_task;
    std::vector<NodeJob> node_jobs;
    bool scan_running = false;
    bool scan_loaded = false;
};

// The panel's state, made on first use with the first drive as its root.
DiskUsageState& disk_usage_state(PreviewPanel& panel);
const DiskUsageState* find_disk_usage_state(const PreviewPanel& panel);

// The root as the scan takes it: trailing "/" removed, one "/" appended.
std::string disk_scan_root_path(const std::string& scan_root);

// Opens the root as a shallow tree (listed on a worker) unless the tree already shows it; a
// running scan of another root is stopped.
void start_disk_usage_scan(PreviewPanel& panel);

// The start button: cancels a running scan ("cancelled"), else starts a full scan of the root.
void press_disk_scan_start(PreviewPanel& panel);

// The drive picker: another root, opened at once.
void choose_disk_scan_root(PreviewPanel& panel, const std::string& root);

// A folder row's click: an expanded row collapses; otherwise it expands, and a folder not yet
// listed is listed and its sizes walked, both on workers.
void toggle_disk_scan_row(PreviewPanel& panel, const std::string& path);

// Applies what the jobs sent since the last poll; true when the view should redraw.
bool poll_disk_usage_jobs(PreviewPanel& panel);
bool disk_usage_jobs_running(const PreviewPanel& panel);

// The result operations, each ignored unless `generation` is current.
void apply_scan_progress(PreviewPanel& panel, uint64_t generation, std::string text);
void apply_scan_tree(PreviewPanel& panel, uint64_t generation, DiskScanResult result);
void apply_scan_finished(PreviewPanel& panel, uint64_t generation);
void apply_scan_cancelled(PreviewPanel& panel, uint64_t generation);
void apply_scan_ended(PreviewPanel& panel, uint64_t generation);
// An expanded folder replaces its node (even one holding its shallow listing); a folder no
// longer in the tree is dropped.
void apply_expanded_folder(PreviewPanel& panel, uint64_t generation, DiskScanTree node);

// Hands the tree's folder sizes to the panes whose folder lies in it.
void share_disk_scan_with_panes(PreviewPanel& panel);

}  // namespace tovimar
