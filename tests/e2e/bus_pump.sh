#!/usr/bin/env bash
# The running program obeys `--emit`: "trash" moves a file into Data/trash and says so once,
# Ctrl+Z puts it back and Ctrl+Y trashes it again, "yank" puts a path on the clipboard, "quit"
# closes the window with session.json up to date. Status messages are read from the app log,
# where every one is recorded.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../../scripts/e2e"
trap e2e_cleanup EXIT
e2e_lock_bus_ports

e2e_start "$1"
cd "$E2E_APP_DIR"

work="$E2E_DIR/t"
mkdir -p "$work"
echo a >"$work/a.txt"

./tovimar --emit trash "$work/a.txt" || fail "--emit trash exited with $?"
e2e_wait_said "moved 1 item to recycle bin (Ctrl+Z to undo)" || fail "no recycle status"
[[ ! -e "$work/a.txt" ]] || fail "a.txt still there"
trashed=(Data/trash/*/a.txt)
[[ -f "${trashed[0]}" ]] || fail "a.txt not in Data/trash"
# The order came by datagram and as a drop file: once the file is taken both have arrived, and
# a second handling would come before the keys that follow.
e2e_wait test ! -e Data/dds-drop/trash.ping || fail "the drop file was never taken"

xdotool windowactivate --sync "$E2E_WINDOW" 2>/dev/null || true
e2e_keys ctrl+z
e2e_wait_said "undid delete of 1 item" || fail "no undo status"
[[ "$(e2e_said "moved 1 item to recycle bin (Ctrl+Z to undo)")" == 1 ]] || fail "recycle said twice"
e2e_app_log | grep -qF "DDS trash path missing" && fail "the message was handled twice"
[[ -f "$work/a.txt" ]] || fail "undo did not put a.txt back"
e2e_keys ctrl+y
e2e_wait_said "redid delete of 1 item" || fail "no redo status"
[[ ! -e "$work/a.txt" ]] || fail "redo left a.txt"

echo y >"$work/yanked.txt"
./tovimar --emit yank "$work/yanked.txt" || fail "--emit yank exited with $?"
e2e_wait_said "DDS: copied $work/yanked.txt" || fail "no yank status"
[[ "$(xclip -o -selection clipboard -t text/uri-list 2>/dev/null | tr -d '\r')" == "file://$work/yanked.txt" ]] ||
    fail "clipboard: $(xclip -o -selection clipboard -t text/uri-list 2>&1)"

# However soon the quit follows the folder change, session.json holds the new folder.
./tovimar --emit cd "$work" || fail "--emit cd exited with $?"
./tovimar --emit quit || fail "--emit quit exited with $?"
e2e_wait_ended "$E2E_APP_PID" || fail "still running after quit"
grep -qF "\"path\": \"$work/\"" Data/session.json 2>/dev/null || fail "session.json misses $work: $(cat Data/session.json 2>&1)"

[[ $failures -eq 0 ]] || exit 1
echo "e2e bus pump: passed"
