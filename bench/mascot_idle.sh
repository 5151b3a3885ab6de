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
# CPU clock ticks (user + system) the program has used.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$E2E_APP_PID/stat"; }

e2e_start "$build/bin/tovimar"
e2e_wait e2e_shown pimbox || { echo "the mascot never showed"; exit 1; }
xdotool mousemove 0 0
sleep 10  # start-up work settles; the mascot is perched
e2e_shown pimbox || { echo "the mascot is gone"; exit 1; }
hz="$(getconf CLK_TCK)"
before="$(cpu_ticks)"
start="$(date +%s.%N)"
sleep "$seconds"
after="$(cpu_ticks)"
end="$(date +%s.%N)"
echo "nproc $(nproc); load average $(cut -d' ' -f1-3 /proc/loadavg); mascot shown at $(e2e_geometry pimbox)"
awk -v b="$before" -v a="$after" -v hz="$hz" -v s="$start" -v e="$end" 'BEGIN {
    cpu = (a - b) / hz; wall = e - s;
    printf "idle with the mascot: %.3f s CPU over %.1f s wall = %.4f (goal <= 0.01; ratio %.2f)\n",
        cpu, wall, cpu / wall, cpu / wall / 0.01 }'
