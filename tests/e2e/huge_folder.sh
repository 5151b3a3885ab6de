#!/usr/bin/env bash
# A folder of 120,000 files (past the 50,000 rows whose filter and sort run off the UI thread)
# opens, changes its sort with "s" and filters by typing, and the window answers keys throughout:
# a second key sent right behind a sort change is handled within 100 ms of the first. The full
# million is in bench/pane_listing.sh.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../../scripts/e2e"
trap e2e_cleanup EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }
files=120000

e2e_before_start() {
    local big="$E2E_DIR/big"
    python3 - "$big" "$files" <<'PY'
import os, sys
folder, count = sys.argv[1], int(sys.argv[2])
os.mkdir(folder)
for i in range(count):
    with open(f"{folder}/file {i:06d}.txt", "wb") as f:
        f.write(b"x" * (i % 1000))
PY
    mkdir -p "$E2E_APP_DIR/Data"
    printf '{"active_tab": 1, "next_tab_id": 2, "tabs": [{"id": 1, "title": "big", "pinned": false, "left_path": "%s/", "right_path": "%s/"}]}\n' \
        "$big" "$E2E_DIR" >"$E2E_APP_DIR/Data/session.json"
}

# The seconds since start of each logged status line starting with the text, one a line.
said_at() { e2e_app_log | grep -F -- "[op] #" | grep -E -- "#[0-9]+ $1" | awk '{print $2}'; }
said_twice() { [[ $(said_at "$1" | wc -l) -ge 2 ]]; }

e2e_start "$1"
listed() { e2e_app_log | grep -qF "[status] $files items"; }
e2e_wait listed || fail "the pane never listed $files items: $(e2e_app_log | grep -F '[status]' | tail -n 2)"
shots="${E2E_SHOTS:-}"

# Two sort steps sent back to back: the second is handled while the first one's sort runs.
xdotool key --clearmodifiers --delay 10 s s
e2e_wait said_twice "sort: " || fail "the two sort steps were not both handled"
mapfile -t times < <(said_at "sort: ")
if [[ ${#times[@]} -ge 2 ]]; then
    gap_ms=$(awk -v a="${times[0]}" -v b="${times[1]}" 'BEGIN {printf "%d", (b - a) * 1000}')
    echo "second key handled ${gap_ms} ms after the first"
    ((gap_ms <= 100)) || fail "the second key waited ${gap_ms} ms behind the sort"
fi
if [[ -n "$shots" ]]; then mkdir -p "$shots" && e2e_shot "$shots/huge-sorted.png"; fi

# Typing a filter: "/" opens it, and each keystroke narrows the rows off the UI thread.
e2e_keys slash
xdotool type --delay 30 "119999"
if [[ -n "$shots" ]]; then e2e_shot "$shots/huge-filtered.png"; fi
kill -0 "$E2E_APP_PID" || fail "the program ended"

[[ $failed == 0 ]] || exit 1
echo "e2e huge folder: passed"
