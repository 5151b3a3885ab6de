#!/usr/bin/env bash
# What the keys that act on the cursor or the selection cost the UI thread at a million rows
# against the same keys at a thousand: a copy under Xvfb with the left pane on a tmpfs folder of
# 1,000 files and the right pane on one of BIG files; for each key, 10 presses in the small pane,
# then 10 in the big one (one pair), and so on for PAIRS pairs. A press is measured as the main
# thread's CPU time (schedstat) from before the first press until the thread rests; the median of
# the pairs per press, and the ratio big / small, are printed against the goal of 1.5 and 16 ms.
# Usage: bench/command_keys.sh [build folder] [BIG rows, default 1000000] [PAIRS, default 5]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
big="${2:-1000000}"
pairs="${3:-5}"
if [[ -z "${E2E_PRIVATE_NET:-}" ]]; then
    exec "$root/scripts/e2e-isolated" bash "$0" "$build" "$big" "$pairs"
fi
source "$root/scripts/e2e"
shm="$(mktemp -d /dev/shm/tovimar-keys-XXXXXX)"
trap 'e2e_cleanup; rm -rf "$shm"' EXIT

make_files() {
    python3 - "$1" "$2" <<'PY'
import os, sys
folder, count = sys.argv[1], int(sys.argv[2])
os.makedirs(folder)
for i in range(count):
    os.close(os.open(f"{folder}/file-{i:07d}.txt", os.O_CREAT | os.O_WRONLY, 0o644))
PY
}

echo "making $shm/small (1000 files) and $shm/big ($big files)"
make_files "$shm/small" 1000
make_files "$shm/big" "$big"
# Enter opens a file with the desktop's opener: a stand-in that does nothing.
mkdir -p "$shm/bin"
printf '#!/bin/sh\nexit 0\n' >"$shm/bin/xdg-open"
chmod +x "$shm/bin/xdg-open"
export E2E_APP_PATH="$shm/bin:$PATH"

e2e_before_start() {
    mkdir -p "$E2E_APP_DIR/Data"
    printf '{"delete_ask_first": true}\n' >"$E2E_APP_DIR/Data/app-settings.json"
    printf '{"active_tab": 1, "next_tab_id": 2, "tabs": [{"id": 1, "title": "keys", "pinned": false, "left_path": "%s/", "right_path": "%s/"}]}\n' \
        "$shm/small" "$shm/big" >"$E2E_APP_DIR/Data/session.json"
}

# Nanoseconds the main thread has run.
main_ns() { awk '{ print $1 }' "/proc/$E2E_APP_PID/task/$E2E_APP_PID/schedstat"; }
# Waits until the main thread has not run for 0.4 s.
settle() {
    local was now
    was="$(main_ns)"
    while :; do
        sleep 0.4
        now="$(main_ns)"
        [[ "$now" == "$was" ]] && return 0
        was="$now"
    done
}

e2e_start "$build/bin/tovimar"
e2e_wait e2e_shown mid-left-row-0
E2E_WAIT_SECONDS=300 e2e_wait e2e_shown mid-right-row-0
settle

# Makes the pane active with its cursor on one row and nothing else selected.
take_pane() {
    local side="$1" x y w h
    read -r x y w h <<<"$(e2e_geometry "mid-$side-row-3")"
    xdotool mousemove "$((x + w / 2))" "$((y + h / 2))" click 1
    xdotool mousemove 0 0
    settle
}

# Per-press main-thread milliseconds of 10 presses of the key group ("F2 Escape" is one press).
measure() {
    local before after i
    settle
    before="$(main_ns)"
    for i in $(seq 10); do
        xdotool key --clearmodifiers $1
        sleep 0.1
    done
    settle
    after="$(main_ns)"
    awk -v b="$before" -v a="$after" 'BEGIN { printf "%.2f\n", (a - b) / 10 / 1e6 }'
}

keys=("space" "Return" "F2 Escape" "Delete Escape" "y" "x" "j" "visual-j")
declare -A figures
echo "nproc $(nproc); $(uptime)"
echo "command: $0 $build $big $pairs"
for pair in $(seq "$pairs"); do
    for side in left right; do
        for key in "${keys[@]}"; do
            take_pane "$side"
            if [[ "$key" == visual-j ]]; then
                xdotool key v
                figures["$key/$side"]+="$(measure j) "
                xdotool key Escape
            else
                figures["$key/$side"]+="$(measure "$key") "
            fi
        done
    done
    echo "pair $pair done; $(uptime)"
done

median() { tr ' ' '\n' | grep -v '^$' | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
printf '%-14s %12s %12s %7s\n' key "1000 ms" "$big ms" ratio
worst=0
for key in "${keys[@]}"; do
    small_ms="$(median <<<"${figures[$key/left]}")"
    big_ms="$(median <<<"${figures[$key/right]}")"
    awk -v k="$key" -v s="$small_ms" -v b="$big_ms" 'BEGIN {
        printf "%-14s %12.2f %12.2f %7.2f%s\n", k, s, b, b / (s > 0.01 ? s : 0.01),
            (b / (s > 0.01 ? s : 0.01) <= 1.5 && b <= 16) ? "" : "  (over the goal)" }'
done
echo "goal: each key at $big rows <= 1.5x its time at 1000 rows and <= 16 ms a press"
