#!/usr/bin/env bash
# The running program's CPU use while the mascot is shown and perched and nobody touches anything:
# starts a copy under Xvfb with the mascot switched on, waits until it sits on the status bar, then
# reads the process's CPU time (user + system, from /proc/<pid>/stat) over a quiet stretch and
# prints CPU time / wall time against the goal of 0.01.
# Usage: bench/mascot_idle.sh [build folder] [seconds, default 60]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/bench/quiet_window.sh" "$@"

# Both panes on a quiet folder; the mascot is on.
e2e_before_start() {
    quiet_session
    printf '{"pim_companion": true, "pim_relay": true, "pim_countdown": true}' \
        >"$E2E_APP_DIR/Data/app-settings.json"
}
e2e_start "$build/bin/tovimar"
e2e_wait e2e_shown pimbox || { echo "the mascot never showed"; exit 1; }
xdotool mousemove 0 0
sleep 10  # start-up work settles; the mascot is perched
e2e_shown pimbox || { echo "the mascot is gone"; exit 1; }
echo "nproc $(nproc); load average $(cut -d' ' -f1-3 /proc/loadavg); mascot shown at $(e2e_geometry pimbox)"
idle_cpu_ratio "idle with the mascot"
