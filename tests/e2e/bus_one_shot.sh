#!/usr/bin/env bash
# Bus orders act once and exactly: a `--emit quit` sent while nothing runs never ends the next
# start, a path is taken byte for byte ("report " is not "report"), a relative path is made
# absolute by the sender, and a message too long for the bus fails loudly.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../../scripts/e2e"
trap e2e_cleanup EXIT
e2e_lock_bus_ports

e2e_before_start() {
    (cd "$E2E_APP_DIR" && ./tovimar --emit quit) || fail "--emit quit exited with $?"
    [[ -f "$E2E_APP_DIR/Data/dds-drop/quit.ping" ]] || fail "no quit.ping left for the next start"
    sleep 1.2  # the order is from before the start: older than the next start by a second
}
e2e_start "$1"
cd "$E2E_APP_DIR"

stale_removed() { e2e_app_log | grep -qF "removed 1 drop file(s) left from before"; }
e2e_wait stale_removed || fail "no log line for the stale order"
kill -0 "$E2E_APP_PID" 2>/dev/null || fail "the old quit order ended the new start"
[[ ! -e Data/dds-drop/quit.ping ]] || fail "quit.ping is still there"

work="$E2E_DIR/t"
mkdir -p "$work"
echo plain >"$work/report"
echo blank >"$work/report "
./tovimar --emit trash "$work/report " || fail "--emit trash exited with $?"
e2e_wait_said "moved 1 item to recycle bin (Ctrl+Z to undo)" || fail "no recycle status"
[[ ! -e "$work/report " ]] || fail "\"report \" is still there"
[[ "$(cat "$work/report" 2>/dev/null)" == plain ]] || fail "\"report\" was trashed instead"

echo rel >"$work/relative.txt"
(cd "$work" && "$E2E_APP_DIR/tovimar" --emit trash relative.txt) || fail "relative --emit exited with $?"
e2e_wait_said "moved 1 item to recycle bin (Ctrl+Z to undo)" 2 || fail "no recycle status for the relative path"
[[ ! -e "$work/relative.txt" ]] || fail "relative.txt is still there"

long="/$(head -c 3000 /dev/zero | tr '\0' a)"
if err="$(./tovimar --emit reveal "$long" 2>&1)"; then fail "a message too long for the bus exited 0"; fi
[[ "$err" == *"too long for the bus: 3001 bytes, the limit is 2048"* ]] || fail "stderr: $err"

kill -0 "$E2E_APP_PID" 2>/dev/null || fail "the program is no longer running"
[[ $failures -eq 0 ]] || exit 1
echo "e2e bus one-shot: passed"
