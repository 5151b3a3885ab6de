#!/usr/bin/env bash
# File-chooser mode as another program uses it: `tovimar --chooser-file=out.txt`, two files
# selected (the start reveals a.txt, Shift+Down extends the selection to b.txt; a plain Down would
# select the new cursor row alone), Enter writes both paths into out.txt (one a line) and the program ends
# with 0; a chooser file that is a pipe the caller reads gets the same lines; Esc ends it writing
# nothing.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../../scripts/e2e"
root="$(mktemp -d "${TMPDIR:-/tmp}/tovimar-chooser-XXXXXX")"
trap 'e2e_cleanup; rm -rf "$root"' EXIT
work="$root/work"
mkdir -p "$work"
echo a >"$work/a.txt"
echo b >"$work/b.txt"

# Waits for the program to end and sets `ended` to its exit status, or to "running". Not in a
# $(…) subshell: only this shell can wait for its child.
ended_with() {
    ended=running
    e2e_wait_ended "$E2E_APP_PID" || return 0
    ended=0
    wait "$E2E_APP_PID" || ended=$?
}

listed() { e2e_app_log | grep -qF "[status] "; }
choose_both() {
    e2e_start "$1" "--chooser-file=$2" "$work/a.txt"
    e2e_wait listed || fail "the chooser never listed work"
    e2e_keys shift+Down Return
}

choose_both "$1" "$root/out/chosen.txt"
ended_with
[[ "$ended" == 0 ]] || fail "the chooser did not end with 0 ($ended)"
[[ "$(cat "$root/out/chosen.txt" 2>/dev/null)" == "$work/a.txt"$'\n'"$work/b.txt" ]] ||
    fail "chosen.txt holds: $(cat "$root/out/chosen.txt" 2>&1)"
e2e_cleanup

mkfifo "$root/pipe"
cat "$root/pipe" >"$root/from-pipe" &
reader=$!
choose_both "$1" "$root/pipe"
ended_with
[[ "$ended" == 0 ]] || fail "the chooser into a pipe did not end with 0 ($ended)"
wait "$reader" || true
[[ "$(cat "$root/from-pipe")" == "$work/a.txt"$'\n'"$work/b.txt" ]] ||
    fail "the pipe carried: $(cat "$root/from-pipe")"
[[ -p "$root/pipe" ]] || fail "the pipe was replaced by a file"
e2e_cleanup

# Esc quits the chooser without output.
e2e_start "$1" "--chooser-file=$root/out/cancelled.txt" "$work/a.txt"
e2e_wait listed || fail "the chooser never listed work"
e2e_keys Escape
ended_with
[[ "$ended" == running ]] && fail "Esc did not end the chooser"
[[ ! -e "$root/out/cancelled.txt" ]] || fail "Esc wrote chooser output"

exit "$failures"
