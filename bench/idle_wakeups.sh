#!/usr/bin/env bash
# Idle wake-ups of the running program beside pcmanfm-qt: a copy under Xvfb with two panes on
# folders of 10,000 entries, and pcmanfm-qt on its own Xvfb with a window on each folder, both
# left alone; the voluntary context switches of every thread (/proc/PID/task/*/status) over a
# quiet stretch, per second, per thread name for ours, for PAIRS pairs measured side by side.
# Prints the median per second of each and the ratio, against the goals of 0.2 per second and 2x.
# Usage: bench/idle_wakeups.sh [build folder] [seconds, default 60] [PAIRS, default 5]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
pairs="${3:-5}"
source "$root/bench/quiet_window.sh" "$@"
command -v pcmanfm-qt >/dev/null || { echo "pcmanfm-qt is not installed"; exit 1; }

# "tid name switches" for every thread of the process, sorted by tid.
switches() {
    local task
    for task in /proc/"$1"/task/*; do
        printf '%s %s %s\n' "${task##*/}" "$(tr ' ' '_' <"$task/comm")" \
            "$(awk '/^voluntary_ctxt_switches/ {print $2}' "$task/status")"
    done 2>/dev/null | sort
}
# "name switches" gained by each thread that lived through both takes, summed per name.
gained() {
    join -o 1.2,1.3,2.3 <(echo "$1") <(echo "$2") |
        awk '{ s[$1] += $3 - $2 } END { for (n in s) print n, s[n] }' | sort
}

e2e_before_start() { large_panes_session; }

# pcmanfm-qt on a display and a session bus of its own, a window on each folder; sets peer_pid.
start_peer() {
    local peer_dir="$E2E_DIR/peer" display_file
    mkdir -p "$peer_dir/home" "$peer_dir/runtime"
    chmod 700 "$peer_dir/runtime"
    display_file="$peer_dir/display"
    : >"$display_file"
    Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp -noreset 3>"$display_file" \
        >/dev/null 2>&1 &
    peer_xvfb=$!
    e2e_wait test -s "$display_file"
    (
        export DISPLAY=":$(tr -d '[:space:]' <"$display_file")" HOME="$peer_dir/home" \
            XDG_CONFIG_HOME="$peer_dir/home/.config" XDG_CACHE_HOME="$peer_dir/home/.cache" \
            XDG_DATA_HOME="$peer_dir/home/.local/share" XDG_RUNTIME_DIR="$peer_dir/runtime"
        exec setsid dbus-run-session -- bash -c \
            'pcmanfm-qt -n "$1" & sleep 3; pcmanfm-qt -n "$2"; wait' bash "$E2E_DIR/left" "$E2E_DIR/right"
    ) >"$peer_dir/out" 2>&1 &
    peer_session=$!  # setsid made it a session of its own
    peer_pid=""
    local until=$((SECONDS + 30))
    while [[ -z "$peer_pid" && SECONDS -lt until ]]; do
        sleep 0.2
        peer_pid="$(pgrep -x -s "$peer_session" pcmanfm-qt | head -n 1 || true)"
    done
    [[ -n "$peer_pid" ]] || { echo "pcmanfm-qt did not start"; cat "$peer_dir/out"; exit 1; }
}

stop_peer() {
    local pid
    for pid in $(pgrep -s "$peer_session"); do kill "$pid" 2>/dev/null || true; done
    kill "$peer_xvfb" 2>/dev/null || true
    wait "$peer_session" "$peer_xvfb" 2>/dev/null || true
    peer_session=""
}
trap '[[ -z "${peer_session:-}" ]] || stop_peer; e2e_cleanup' EXIT

echo "command: $0 $build $seconds $pairs"
echo "ours: $build/bin/tovimar (two panes); peer: pcmanfm-qt -n LEFT, pcmanfm-qt -n RIGHT"
ours_rates=() peer_rates=()
for pair in $(seq "$pairs"); do
    e2e_start "$build/bin/tovimar"
    xdotool mousemove 0 0
    start_peer
    sleep 10  # start-up work settles: both listings, the icon and size workers
    ours_before="$(switches "$E2E_APP_PID")"
    peer_before="$(switches "$peer_pid")"
    sleep "$seconds"
    ours="$(gained "$ours_before" "$(switches "$E2E_APP_PID")")"
    peer="$(gained "$peer_before" "$(switches "$peer_pid")")"
    echo "pair $pair: nproc $(nproc); $(uptime)"
    awk -v t="$seconds" '$2 > 0 { printf "  ours %-16s %7.2f /s\n", $1, $2 / t }' <<<"$ours"
    awk -v t="$seconds" '$2 > 0 { printf "  pcmanfm-qt %-16s %7.2f /s\n", $1, $2 / t }' <<<"$peer"
    ours_rates+=("$(awk -v t="$seconds" '{ s += $2 } END { printf "%.3f", s / t }' <<<"$ours")")
    peer_rates+=("$(awk -v t="$seconds" '{ s += $2 } END { printf "%.3f", s / t }' <<<"$peer")")
    echo "  ours ${ours_rates[-1]} /s; pcmanfm-qt ${peer_rates[-1]} /s"
    stop_peer
    e2e_cleanup
done

median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
ours="$(median "${ours_rates[@]}")"
peer="$(median "${peer_rates[@]}")"
awk -v o="$ours" -v p="$peer" -v n="$pairs" 'BEGIN {
    printf "median of %d pairs: ours %.3f wake-ups/s, pcmanfm-qt %.3f wake-ups/s, ratio %.2f (goal <= 0.2/s and <= 2x)\n",
        n, o, p, o / (p > 0.001 ? p : 0.001) }'
