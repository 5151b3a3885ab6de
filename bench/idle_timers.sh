#!/usr/bin/env bash
# The running program's CPU use with nothing to do: a copy under Xvfb with two panes on folders of
# 10,000 entries each, their watchers and every timer of the window running, no input; prints its
# CPU time / wall time over a quiet stretch against the goal of 0.01.
# Usage: bench/idle_timers.sh [build folder] [seconds, default 60]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/bench/quiet_window.sh" "$@"

e2e_before_start() { large_panes_session; }
e2e_start "$build/bin/tovimar"
xdotool mousemove 0 0
sleep 10  # start-up work settles: both listings, the icon and size workers
echo "nproc $(nproc); load average $(cut -d' ' -f1-3 /proc/loadavg); two panes of 10,000 entries"
idle_cpu_ratio "idle with two large panes"
