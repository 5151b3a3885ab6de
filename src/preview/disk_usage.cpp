/*
 * Keeps a panel's disk-usage state and feeds it from worker channels. Opening a root, pressing
 * start or expanding a row starts workers and stores their channels, node jobs together with the
 * current generation. `poll_disk_usage_jobs` later takes the waiting answers and passes them to
 * the apply functions, which drop those of an older generation. Code that changes the tree raises
 * `tree_version`, and trees that carry walked sizes are also handed to the panes.
 */
#include "preview/disk_usage.h"

#include "data/text_format.h"
#include "data/translation.h"
#include "pane/pane_operations.h"
#include "platform/paths.h"
#include "preview/size_tree.h"
#include "workspace/center_shell.h"

namespace tovimar {
namespace {

// The root's node until its listing arrives.
DiskScanTree unlisted_folder(const std::string& path) {
    // A path without a last component, as "/" may be, is shown under the path itself so the row
    // has a label.
    std::string name = PathRules::last_component(path);
    if (name.empty()) name = path;
    return {{name, {}, 0, true}, path};
}

// Cancelling is cooperative: the flag tells the thread to stop, while dropping the channel and
// raising the generation make the panel ignore what is still under way. The raise also outdates
// node jobs already queued, so their answers are discarded when polled.
void stop_running_scan(DiskUsageState& s) {
    s.scan_cancel->store(true);
    s.scan_running = false;
    ++s.scan_generation;
    s.scan_task.reset();
}

// A fresh shallow tree of the root: shown unlisted at once, its entries when the worker has
// read them.
void open_root(DiskUsageState& s, const std::string& root) {
    // The listing job takes the generation as it is now, so a caller that raises it must do so
    // before this call, or the root's listing would be ignored. Clearing `scan_loaded` is what
    // lets that listing fill the tree.
    s.scan_tree = unlisted_folder(root);
    ++s.tree_version;
    s.scan_elapsed_ms = 0;
    s.scan_view.clear();
    s.scan_loaded = false;
    s.node_jobs.push_back({start_shallow_listing_thread(root), s.scan_generation, false});
}

// A listing that arrives while its folder is still unlisted fills it in.
void apply_shallow_listing(PreviewPanel& panel, uint64_t generation, DiskScanTree node) {
    DiskUsageState& s = disk_usage_state(panel);
    if (generation != s.scan_generation || !s.scan_tree) return;
    // The root's listing can arrive after a scan snapshot; `scan_loaded` then keeps the fuller
    // tree from being replaced by the shallow one.
    if (PathRules::key(s.scan_tree->path) == PathRules::key(node.path)) {
        if (!s.scan_loaded && s.scan_tree->children.empty()) {
            s.scan_tree = std::move(node);
            ++s.tree_version;
        }
        return;
    }
    // The same holds below the root: if the size walk answered first and gave the folder children,
    // this later shallow listing is dropped.
    const DiskScanNode* found = find_scan_node_by_path(*s.scan_tree, node.path);
    if (found == nullptr || !found->is_dir || !found->children.empty()) return;
    // The name is copied while `found` still points into the tree, since the replacement below may
    // invalidate it. The path is copied because `node` is moved away in the same call.
    node.name = found->name;
    const std::string path = node.path;
    replace_scan_tree_node(*s.scan_tree, path, std::move(node));
    sum_tree_sizes(*s.scan_tree);
    ++s.tree_version;
}

}  // namespace

DiskUsageState& disk_usage_state(PreviewPanel& panel) {
    if (!panel.disk_usage) {
        panel.disk_usage = std::make_shared<DiskUsageState>();
        const std::vector<std::string> roots = list_drive_roots();
        panel.disk_usage->scan_root = roots.empty() ? "/" : roots.front();
    }
    return *panel.disk_usage;
}

// Null until the state is first used, so asking whether jobs run does not create it.
const DiskUsageState* find_disk_usage_state(const PreviewPanel& panel) {
    return panel.disk_usage.get();
}

// "/mnt/data//" becomes "/mnt/data/", while "/" and an empty root both become "/".
std::string disk_scan_root_path(const std::string& scan_root) {
    std::string root = scan_root;
    while (!root.empty() && root.back() == '/') root.pop_back();
    return root + "/";
}

void start_disk_usage_scan(PreviewPanel& panel) {
    DiskUsageState& s = disk_usage_state(panel);
    const std::string root = disk_scan_root_path(s.scan_root);
    // Opening the root already shown changes nothing: its tree, expanded rows and running scan
    // stay.
    if (s.scan_tree && PathRules::key(s.scan_tree->path) == PathRules::key(root)) return;
    // Stopping comes before opening because it raises the generation that the new listing job must
    // carry.
    if (s.scan_running) stop_running_scan(s);
    open_root(s, root);
    s.scan_status.clear();
}

void press_disk_scan_start(PreviewPanel& panel) {
    DiskUsageState& s = disk_usage_state(panel);
    if (s.scan_running) {
        // The tree is left as the last snapshot made it, so a cancelled scan still shows what was
        // found.
        stop_running_scan(s);
        s.scan_status = tr("cancelled");
        return;
    }
    // A fresh flag: a stopped scan's thread keeps reading the old one and goes on stopping.
    s.scan_cancel = std::make_shared<std::atomic<bool>>(false);
    // Outdates node jobs of the previous tree, and is done before `open_root` so that the new root
    // listing counts as current.
    ++s.scan_generation;
    const std::string root = disk_scan_root_path(s.scan_root);
    open_root(s, root);
    s.scan_running = true;
    s.scan_status = tr("scanning...");
    s.scan_task = start_disk_scan_thread(root, s.scan_cancel);
}

void choose_disk_scan_root(PreviewPanel& panel, const std::string& root) {
    DiskUsageState& s = disk_usage_state(panel);
    s.scan_root = root;
    // Without a tree the early return in `start_disk_usage_scan` cannot apply, so even choosing
    // the same root again stops a running scan and lists afresh.
    s.scan_tree.reset();
    ++s.tree_version;
    start_disk_usage_scan(panel);
}

void toggle_disk_scan_row(PreviewPanel& panel, const std::string& path) {
    DiskUsageState& s = disk_usage_state(panel);
    const std::string key = PathRules::key(path);
    // `erase` returns 1 for an expanded row, which makes this click a collapse; jobs already
    // started for the folder go on.
    if (s.scan_view.erase(key) > 0) return;
    s.scan_view.insert(key);
    if (!s.scan_tree) return;
    const DiskScanNode* node = find_scan_node_by_path(*s.scan_tree, path);
    // Children mean the folder was already listed. A folder that is really empty looks unlisted,
    // so expanding it again starts the jobs again.
    if (node == nullptr || !node->is_dir || !node->children.empty()) return;
    // The shallow listing fills the row soon, and the slower size walk replaces it when done.
    // Either may answer first.
    s.node_jobs.push_back({start_shallow_listing_thread(path), s.scan_generation, false});
    s.node_jobs.push_back(
        {start_folder_expand_thread(path, s.scan_cancel), s.scan_generation, true});
}

bool disk_usage_jobs_running(const PreviewPanel& panel) {
    const DiskUsageState* s = find_disk_usage_state(panel);
    return s != nullptr && (s->scan_task || !s->node_jobs.empty());
}

bool poll_disk_usage_jobs(PreviewPanel& panel) {
    if (!disk_usage_jobs_running(panel)) return false;
    DiskUsageState& s = disk_usage_state(panel);
    bool changed = false;
    // One generation serves the whole scan channel, because stopping a scan drops its channel in
    // the same step as raising the number.
    const uint64_t generation = s.scan_generation;
    while (s.scan_task) {
        std::variant<ScanMessage, ChannelState> got = s.scan_task->try_recv();
        changed = true;
        if (auto* message = std::get_if<ScanMessage>(&got)) {
            switch (message->kind) {
                case ScanMessage::Kind::Status:
                    apply_scan_progress(panel, generation, std::move(message->status));
                    break;
                case ScanMessage::Kind::Tree:
                    apply_scan_tree(panel, generation, std::move(message->result));
                    break;
                case ScanMessage::Kind::Finished:
                    apply_scan_finished(panel, generation);
                    s.scan_task.reset();
                    break;
            }
        } else if (std::get<ChannelState>(got) == ChannelState::Closed) {
            // The channel closed without a Finished message: the run ends, but the last status
            // text stays, so a reported failure remains readable.
            apply_scan_ended(panel, generation);
            s.scan_task.reset();
        } else if (s.scan_cancel->load()) {
            apply_scan_cancelled(panel, generation);
            s.scan_task.reset();
        } else {
            changed = false;
            break;
        }
    }
    for (size_t i = 0; i < s.node_jobs.size();) {
        // Copied because the entry is erased before its answer is applied.
        const DiskUsageState::NodeJob job = s.node_jobs[i];
        std::variant<std::optional<DiskScanTree>, ChannelState> got = job.channel->try_recv();
        // Only an empty channel keeps its job. An answer or a closed channel removes it, and `i`
        // then stays put because the next job has moved into its place.
        if (std::holds_alternative<ChannelState>(got) &&
            std::get<ChannelState>(got) == ChannelState::Empty) {
            ++i;
            continue;
        }
        s.node_jobs.erase(s.node_jobs.begin() + static_cast<std::ptrdiff_t>(i));
        auto* node = std::get_if<std::optional<DiskScanTree>>(&got);
        // A closed channel or an answer without a folder leaves the tree as it was.
        if (node == nullptr || !*node) continue;
        changed = true;
        if (job.sized) apply_expanded_folder(panel, job.generation, std::move(**node));
        else apply_shallow_listing(panel, job.generation, std::move(**node));
    }
    return changed;
}

void apply_scan_progress(PreviewPanel& panel, uint64_t generation, std::string text) {
    DiskUsageState& s = disk_usage_state(panel);
    if (generation != s.scan_generation) return;
    s.scan_status = std::move(text);
}

void apply_scan_tree(PreviewPanel& panel, uint64_t generation, DiskScanResult result) {
    DiskUsageState& s = disk_usage_state(panel);
    if (generation != s.scan_generation) return;
    // Each snapshot replaces the whole tree, including folders filled in by expanding. `scan_view`
    // holds path keys, not nodes, so expanded rows stay expanded.
    s.scan_tree = std::move(result.tree);
    ++s.tree_version;
    s.scan_elapsed_ms = result.elapsed_ms;
    s.scan_loaded = true;
    share_disk_scan_with_panes(panel);
}

void apply_scan_finished(PreviewPanel& panel, uint64_t generation) {
    DiskUsageState& s = disk_usage_state(panel);
    if (generation != s.scan_generation) return;
    s.scan_running = false;
    // A scan that ended without a tree keeps the failure it reported.
    if (!s.scan_cancel->load() && s.scan_loaded) {
        // An elapsed time of 0 gives plain "done" without a duration.
        s.scan_status = s.scan_elapsed_ms == 0
                            ? tr("done")
                            : tr_positional("done · {}", {format_duration_ms(s.scan_elapsed_ms)});
    }
    s.scan_task.reset();
    share_disk_scan_with_panes(panel);
}

void apply_scan_cancelled(PreviewPanel& panel, uint64_t generation) {
    DiskUsageState& s = disk_usage_state(panel);
    if (generation != s.scan_generation) return;
    s.scan_running = false;
    s.scan_status = tr("cancelled");
    s.scan_task.reset();
}

void apply_scan_ended(PreviewPanel& panel, uint64_t generation) {
    DiskUsageState& s = disk_usage_state(panel);
    if (generation != s.scan_generation) return;
    s.scan_running = false;
    s.scan_task.reset();
}

void apply_expanded_folder(PreviewPanel& panel, uint64_t generation, DiskScanTree node) {
    DiskUsageState& s = disk_usage_state(panel);
    if (generation != s.scan_generation || !s.scan_tree) return;
    // Unlike a shallow listing, a sized folder replaces a node that already has children, since
    // its sizes come from a real walk.
    const DiskScanNode* found = find_scan_node_by_path(*s.scan_tree, node.path);
    if (found == nullptr) return;
    node.name = found->name;
    const std::string path = node.path;
    replace_scan_tree_node(*s.scan_tree, path, std::move(node));
    sum_tree_sizes(*s.scan_tree);
    ++s.tree_version;
    share_disk_scan_with_panes(panel);
}

// Called for snapshots, a finished scan and expanded folders, but not for shallow listings.
void share_disk_scan_with_panes(PreviewPanel& panel) {
    const DiskUsageState* s = find_disk_usage_state(panel);
    if (s == nullptr || !s->scan_tree) return;
    const std::string root = PathRules::key(s->scan_tree->path);
    std::vector<std::shared_ptr<MidColumnPanel>> panes;
    // The center is held weakly. Once it is gone, the panes of the left and right slots are used,
    // skipping those that no longer exist.
    if (auto center = panel.center.lock()) {
        panes = center->pane_entities_in_tree_order();
    } else {
        for (const auto& slot : {panel.left_slot_pane, panel.right_slot_pane}) {
            if (auto pane = slot.lock()) panes.push_back(std::move(pane));
        }
    }
    for (const auto& pane : panes) take_disk_scan_size(*pane, root, *s->scan_tree);
}

}  // namespace tovimar
