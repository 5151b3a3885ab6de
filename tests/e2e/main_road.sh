#!/usr/bin/env bash
# What a new user does first, with real keys: a filter hides the cursor's file and Delete trashes
# nothing hidden; Tabs never move the keyboard onto a chrome button, so Space and Enter leave the
# window open; F2 shows an editor over the name with the stem marked, typing replaces it and Enter
# renames, a taken name is refused with its reason; a folder its user cannot read says why.
# Screenshots of the rename go to $E2E_SHOTS when it is set.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../../scripts/e2e"
root="$(mktemp -d "${TMPDIR:-/tmp}/tovimar-road-XXXXXX")"
trap 'e2e_cleanup; rm -rf "$root"' EXIT
alive() { kill -0 "$E2E_APP_PID" 2>/dev/null; }
shot() { if [[ -n "${E2E_SHOTS:-}" ]]; then mkdir -p "$E2E_SHOTS" && e2e_shot "$E2E_SHOTS/$1"; fi; }
# A fresh folder of three files; the filter "rep" shows only report.txt.
fresh_work() {
    work="$root/$1"
    mkdir -p "$work"
    for name in report.txt notes.txt taken.txt; do echo "$name" >"$work/$name"; done
}
listed() { e2e_app_log | grep -qF "[status] 3 items"; }
renaming() { e2e_shown rename-input-mid-left; }
not_renaming() { ! renaming; }

# ---- a filter hides the cursor's file: Delete trashes nothing hidden ----
fresh_work filter
e2e_start "$1" "$work/notes.txt"
e2e_wait listed || fail "the pane never listed three files"
e2e_keys slash r e p Delete Return
e2e_wait test '!' -e "$work/report.txt" || fail "Delete left report.txt, the one row in sight"
[[ -f "$work/notes.txt" ]] || fail "Delete trashed notes.txt, which the filter hides"
[[ -f "$work/taken.txt" ]] || fail "Delete trashed taken.txt, which the filter hides"
e2e_cleanup

# ---- any number of Tabs, then Space, Enter and Escape: the window stays ----
fresh_work tabs
e2e_start "$1" "$work"
for tabs in 0 1 3 8 20; do
    for _ in $(seq "$tabs"); do xdotool key --clearmodifiers Tab; done
    e2e_keys question space Return Escape space Escape
    alive || { fail "the window closed after $tabs Tabs"; break; }
done
alive && e2e_visible_windows Tovimar >/dev/null || fail "no window left"
[[ -f "$work/report.txt" && -f "$work/notes.txt" ]] || fail "a key pressed on something"
e2e_cleanup

# ---- F2: an editor over the name, the stem marked; typing replaces it; Enter renames ----
fresh_work rename
e2e_start "$1" "$work/report.txt"
e2e_wait listed || fail "the pane never listed three files"
e2e_keys F2
e2e_wait renaming || fail "F2 opened no editor"
xdotool type --delay 60 renamed
shot rename-editor.png
e2e_keys Return
renamed() { [[ -f "$work/renamed.txt" && ! -e "$work/report.txt" ]]; }
e2e_wait renamed || fail "F2 renamed: $(ls "$work")"
shot rename-done.png
[[ "$(cat "$work/renamed.txt" 2>/dev/null)" == report.txt ]] || fail "renamed.txt lost its content"
# A taken name keeps the editor open with the reason; Escape then leaves both files alone.
e2e_wait not_renaming || fail "the editor stayed open after Enter"
e2e_keys F2
e2e_wait renaming || fail "F2 opened no editor the second time"
xdotool type --delay 60 taken
e2e_keys Return
e2e_wait_logged "target already exists: $work/taken.txt" || fail "no reason for a taken name"
shot rename-taken.png
e2e_keys Escape
e2e_wait not_renaming || fail "Escape left the editor open"
[[ "$(cat "$work/renamed.txt")" == report.txt && "$(cat "$work/taken.txt")" == taken.txt ]] ||
    fail "a refused rename touched the files: $(ls "$work")"
e2e_cleanup

# ---- a folder its user cannot read shows the system's reason ----
locked="$root/locked"
mkdir -p "$locked"
echo secret >"$locked/inside.txt"
chmod 700 "$locked"
chmod 755 "$root"
e2e_prepare "$1"
chmod 755 "$E2E_DIR"
chown -R nobody "$E2E_APP_DIR" "$E2E_DIR/home"
runtime="$E2E_DIR/nobody-runtime"
mkdir -p "$runtime"
chown nobody "$runtime"
chmod 700 "$runtime"
e2e_lock_bus_ports
e2e_start_display
(cd "$E2E_APP_DIR" && exec setpriv --reuid=nobody --regid=nogroup --clear-groups \
    env HOME="$E2E_DIR/home" XDG_RUNTIME_DIR="$runtime" ./tovimar "$locked") \
    >"$E2E_DIR/app.out" 2>&1 &
E2E_APP_PID=$!
[[ -n "$(e2e_find_window)" ]] || fail "no window as nobody"
e2e_wait_logged "Cannot read local directory: Permission denied" ||
    fail "no reason for an unreadable folder: $(e2e_app_log | tail -n 5)"
shot unreadable.png

[[ $failures -eq 0 ]] || exit 1
echo "e2e main road: passed"
