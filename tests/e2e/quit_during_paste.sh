#!/usr/bin/env bash
# A large paste interrupted three ways. `--emit quit` while it runs asks first; No lets it finish
# whole. Asked again, Yes cancels it and quits: nothing under the target's name, no temp name.
# kill -9 in the middle leaves no cut-short file under the target's name, and the next start
# removes the temp name the kill left.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../../scripts/e2e"
root="$(mktemp -d "${TMPDIR:-/tmp}/tovimar-quit-paste-XXXXXX")"
trap 'e2e_cleanup; rm -rf "$root"' EXIT
src="$root/src"
dst="$root/dst"
mkdir -p "$src" "$dst"
# Real blocks, no holes: the copy takes a few seconds.
head -c 2G /dev/zero >"$src/big.bin"
size="$(stat -c %s "$src/big.bin")"

e2e_before_start() { e2e_two_panes "$src" "$dst"; }
logged() { e2e_app_log | grep -qF -- "$1"; }
listings() { e2e_app_log | grep -cF -- "[status] " || true; }
listed_more_than() { [[ "$(listings)" -gt "$1" ]]; }
temp_names() { find "$dst" -maxdepth 1 -name '.tovimar-copy-*' | sort; }
copying() { [[ -n "$(temp_names)" ]]; }
# Gone, or ended and not yet reaped by this shell.
ended() { [[ ! -e "/proc/$1" ]] || [[ "$(awk '{print $3}' "/proc/$1/stat" 2>/dev/null)" == Z ]]; }
# Copies big.bin (the left pane's only row) and pastes it into the right pane.
paste_big() {
    e2e_click_at 0.3 0.85
    e2e_keys ctrl+c
    e2e_wait_said "Copied 1 items staged (system clipboard)" "$1" || fail "Ctrl+C staged nothing"
    e2e_click_at 0.8 0.85
    e2e_keys ctrl+v
    e2e_wait copying || fail "the paste made no temp name in dst: $(ls -A "$dst")"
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
e2e_wait logged "[status] " || fail "the pane never listed src"

# No: the paste goes on and ends whole.
paste_big 1
(cd "$E2E_APP_DIR" && ./tovimar --emit quit) || fail "--emit quit exited with $?"
# Only a running task brings the question.
e2e_wait e2e_shown confirm-yes || fail "quit during a paste did not ask"
shot_now quit-question
e2e_click confirm-no
e2e_wait_said "copy finished 1 items" || fail "the paste did not finish after No"
[[ "$(stat -c %s "$dst/big.bin" 2>/dev/null)" == "$size" ]] || fail "big.bin in dst is not whole"
[[ -z "$(temp_names)" ]] || fail "temp names stayed after the paste: $(temp_names)"
ended "$E2E_APP_PID" && fail "the program quit though the answer was No"

# Yes: the paste is cancelled, its temp name removed, then the program ends.
rm "$dst/big.bin"
paste_big 2
(cd "$E2E_APP_DIR" && ./tovimar --emit quit) || fail "--emit quit exited with $?"
e2e_click confirm-yes || fail "no question to answer Yes"
e2e_wait ended "$E2E_APP_PID" || fail "the program did not quit after Yes"
logged "quit: cancelling 1 running task(s) first" || fail "the log does not say the task was cancelled"
[[ ! -e "$dst/big.bin" ]] || fail "a cut-short big.bin stayed after Yes"
[[ -z "$(temp_names)" ]] || fail "temp names stayed after Yes: $(temp_names)"

# kill -9 mid-paste: only a temp name can stay, and the next start removes it.
restart
paste_big 3
left="$(temp_names)"
kill -9 "$E2E_APP_PID"
e2e_wait ended "$E2E_APP_PID" || fail "kill -9 did not end the program"
if [[ -e "$dst/big.bin" ]]; then
    [[ "$(stat -c %s "$dst/big.bin")" == "$size" ]] || fail "a cut-short big.bin carries the final name"
fi
restart
e2e_wait logged "removed the temp copy of a process that ended: $left" ||
    fail "the start did not say it removed $left"
[[ -z "$(temp_names)" ]] || fail "temp names stayed after the restart: $(temp_names)"

exit "$failures"
