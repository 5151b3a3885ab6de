#!/usr/bin/env bash
# The running program's CPU use with nothing to do: a copy under Xvfb with two panes on folders of
# 10,000 entries each, their watchers and every timer of the window running, no input; prints its
# CPU time / wall time over a quiet stretch against the goal of 0.01.
# Usage: bench/idle_timers.sh [build folder] [seconds, default 60]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/bench/quiet_window.sh" "$@"

# Two folders of 10,000 files, one per pane.
e2e_before_start() {
    local side
    for side in left right; do
        mkdir -p "$E2E_DIR/$side"
        (cd "$E2E_DIR/$side" && seq -f "file-%05g.txt" 1 10000 | xargs touch)
    done
    mkdir -p "$E2E_APP_DIR/Data"
    printf '{"active_tab": 1, "next_tab_id": 2, "tabs": [{"id": 1, "title": "idle", "pinned": false, "left_path": "%s/", "right_path": "%s/"}]}\n' \
        "$E2E_DIR/left" "$E2E_DIR/right" >"$E2E_APP_DIR/Data/session.json"
}
e2e_start "$build/bin/tovimar"
xdotool mousemove 0 0
sleep 10  # start-up work settles: both listings, the icon and size workers
echo "nproc $(nproc); load average $(cut -d' ' -f1-3 /proc/loadavg); two panes of 10,000 entries"
idle_cpu_ratio "idle with two large panes"
