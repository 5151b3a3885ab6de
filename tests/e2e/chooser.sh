#!/usr/bin/env bash
# File-chooser mode as another program uses it: `tovimar --chooser-file=out.txt`, two files
# selected with Space, Enter writes both paths into out.txt (one a line) and the program ends
# with 0; a chooser file that is a pipe the caller reads gets the same lines.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../../scripts/e2e"
root="$(mktemp -d "${TMPDIR:-/tmp}/tovimar-chooser-XXXXXX")"
trap 'e2e_cleanup; rm -rf "$root"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
work="$root/work"
mkdir -p "$work"
echo a >"$work/a.txt"
echo b >"$work/b.txt"

# Waits for the program to end; its exit status, or "running".
ended_with() {
    for _ in $(seq 100); do
        kill -0 "$E2E_APP_PID" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$E2E_APP_PID" 2>/dev/null; then echo running; return; fi
    local status=0
    wait "$E2E_APP_PID" || status=$?
    echo "$status"
}

choose_both() {
    e2e_start "$1" "--chooser-file=$2" "$work/a.txt"
    sleep 0.5
    e2e_keys space Down space Return
}

choose_both "$1" "$root/out/chosen.txt"
[[ "$(ended_with)" == 0 ]] || fail "the chooser did not end with 0"
[[ "$(cat "$root/out/chosen.txt" 2>/dev/null)" == "$work/a.txt"$'\n'"$work/b.txt" ]] ||
    fail "chosen.txt holds: $(cat "$root/out/chosen.txt" 2>&1)"
e2e_cleanup

mkfifo "$root/pipe"
cat "$root/pipe" >"$root/from-pipe" &
reader=$!
choose_both "$1" "$root/pipe"
[[ "$(ended_with)" == 0 ]] || fail "the chooser into a pipe did not end with 0"
wait "$reader" || true
[[ "$(cat "$root/from-pipe")" == "$work/a.txt"$'\n'"$work/b.txt" ]] ||
    fail "the pipe carried: $(cat "$root/from-pipe")"
[[ -p "$root/pipe" ]] || fail "the pipe was replaced by a file"

exit "$failures"
