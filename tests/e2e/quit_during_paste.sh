#!/usr/bin/env bash
# A paste interrupted three ways. Its source is a FUSE file whose reads wait while a gate file
# exists (tests/support/fuse_file.cpp), so the paste runs exactly as long as the script wants.
# `--emit quit` while it runs asks first; No lets it finish whole. Asked again, Yes cancels it and
# quits: nothing under the target's name, no temp name. kill -9 in the middle leaves only a temp
# name, and the next start removes it. Skipped where FUSE cannot be mounted.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../../scripts/e2e"
source "$here/../support/fuse_file_e2e.sh"
root="$(mktemp -d "${TMPDIR:-/tmp}/tovimar-quit-paste-XXXXXX")"
src="$root/src"
dst="$root/dst"
gate="$root/gate"
finish() {
    rm -f "$gate"
    e2e_cleanup
    fuse_file_unmount
    rm -rf "$root"
}
trap finish EXIT
mkdir -p "$src" "$dst"
size=$((64 << 20))
# The head is never held: only the paste waits at the gate, not a look at the file's type.
free=$((4 << 20))
fuse_file_mount "$(dirname "$1")" "$src" big.bin "$size" --gate "$gate" --free-bytes "$free" \
    --deadline 220

e2e_before_start() { e2e_two_panes "$src" "$dst"; }
listings() { e2e_app_log | grep -cF -- "[status] " || true; }
listed_more_than() { [[ "$(listings)" -gt "$1" ]]; }
temp_names() { find "$dst" -maxdepth 1 -name '.tovimar-copy-*' | sort; }
held_more_than() { [[ "$(fuse_file_said "holding a read")" -gt "$1" ]]; }
running() { ! e2e_ended "$E2E_APP_PID"; }
# With the gate shut, copies big.bin (the left pane's only row) into the right pane and waits
# until the paste has made its temp name and its read waits at the gate.
paste_held() {
    local holds
    holds="$(fuse_file_said "holding a read")"
    touch "$gate"
    e2e_click_at 0.3 0.85
    e2e_keys ctrl+c
    e2e_wait_said "Copied 1 item staged (system clipboard)" "$1" || fail "Ctrl+C staged nothing"
    e2e_click_at 0.8 0.85
    e2e_keys ctrl+v
    e2e_wait held_more_than "$holds" || fail "no read of big.bin waited at the gate"
    [[ -n "$(temp_names)" ]] || fail "the held paste has no temp name in dst: $(ls -A "$dst")"
    [[ ! -e "$dst/big.bin" ]] || fail "big.bin carries its final name before its copy is whole"
}
# A second start of the same copy (same Data) on the same display, waiting for its first listing.
restart() {
    local before
    before="$(listings)"
    (cd "$E2E_APP_DIR" && exec ./tovimar) >>"$E2E_DIR/app.out" 2>&1 &
    E2E_APP_PID=$!
    E2E_WINDOW="$(e2e_find_window)"
    [[ -n "$E2E_WINDOW" ]] || { fail "no window after the restart"; return 1; }
    xdotool windowfocus --sync "$E2E_WINDOW" 2>/dev/null || true
    e2e_wait listed_more_than "$before" || fail "the restarted program listed nothing"
}

e2e_start "$1" "$src/big.bin"
e2e_wait e2e_logged "[status] " || fail "the pane never listed src"

# No: the paste goes on and ends whole once its source lets it.
paste_held 1
(cd "$E2E_APP_DIR" && ./tovimar --emit quit) || fail "--emit quit exited with $?"
# Only a running task brings the question.
e2e_wait e2e_shown confirm-yes || fail "quit during a paste did not ask"
shot_now quit-question
e2e_click confirm-no
e2e_wait running || fail "the program quit though the answer was No"
[[ "$(e2e_said "copy finished 1 item")" == 0 ]] || fail "the held paste said it finished"
rm "$gate"
e2e_wait_said "copy finished 1 item" || fail "the paste did not finish after No"
cmp -s "$src/big.bin" "$dst/big.bin" || fail "big.bin in dst is not the whole source"
[[ -z "$(temp_names)" ]] || fail "temp names stayed after the paste: $(temp_names)"
running || fail "the program quit though the answer was No"

# Yes: the paste is cancelled; the program waits for it to remove its temp name, then ends.
rm "$dst/big.bin"
paste_held 2
(cd "$E2E_APP_DIR" && ./tovimar --emit quit) || fail "--emit quit exited with $?"
e2e_click confirm-yes || fail "no question to answer Yes"
e2e_wait e2e_logged "quit: cancelling 1 running task(s) first" ||
    fail "the log does not say the task was cancelled"
running || fail "the program ended while its cancelled paste still held a read"
rm "$gate"
e2e_wait_ended "$E2E_APP_PID" || fail "the program did not quit after Yes"
[[ ! -e "$dst/big.bin" ]] || fail "a cut-short big.bin stayed after Yes"
[[ -z "$(temp_names)" ]] || fail "temp names stayed after Yes: $(temp_names)"

# kill -9 mid-paste: only a temp name stays, and the next start removes it.
restart
paste_held 3
left="$(temp_names)"
kill -9 "$E2E_APP_PID"
e2e_wait_ended "$E2E_APP_PID" || fail "kill -9 did not end the program held in a read"
rm "$gate"
[[ ! -e "$dst/big.bin" ]] || fail "a cut-short big.bin carries the final name after kill -9"
[[ "$(temp_names)" == "$left" ]] || fail "kill -9 left $(temp_names), not the temp name $left"
restart
e2e_wait e2e_logged "removed the temp copy of a process that ended: $left" ||
    fail "the start did not say it removed $left"
[[ -z "$(temp_names)" ]] || fail "temp names stayed after the restart: $(temp_names)"

exit "$failures"
