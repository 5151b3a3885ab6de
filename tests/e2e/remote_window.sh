#!/usr/bin/env bash
# The Remote / SFTP window and remote panes against a real server: the toolbar's remote button
# opens the window; host, port, user and password typed in and Connect show the rows,
# "Connected - 127.0.0.1" and the tip; Save bookmark writes remote-bookmarks.json without the
# password; "Open in pane" lists the folder in the active pane, where New folder, F2 and Delete
# (after the question) change the server; a local file pasted into the remote pane is uploaded
# and remote files pasted into a local pane are downloaded, numbered when the name is taken; the
# window dragged and resized opens at the same place after a restart. Needs root for the test
# server (tests/support/sshd_fixture.sh); skipped otherwise. Screenshots: TOVIMAR_E2E_SHOTS.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../../scripts/e2e"
source "$here/../support/sshd_e2e.sh"
sshd_e2e_local_dir remote

sshd_e2e_start "remote window"
password="$(cat "$SSHD_PASSWORD_FILE")"

remote="$SSHD_REMOTE/window"
mkdir -p "$remote/sub"
printf 'one' >"$remote/one.txt"
printf 'two' >"$remote/two.txt"
chown -R "$SSHD_USER:" "$remote"
printf 'local one' >"$local_dir/one.txt"
printf 'upload me' >"$local_dir/up.txt"

# Two panes: the left on the local folder, the right (active) on it too until the remote opens.
e2e_before_start() {
    mkdir -p "$E2E_APP_DIR/Data"
    printf '{"active_tab":1,"next_tab_id":2,"tabs":[{"id":1,"title":"t","left_path":"%s/","right_path":"%s/","active_pane":"mid-right"}]}' \
        "$local_dir" "$local_dir" >"$E2E_APP_DIR/Data/session.json"
}
export PATH="$SSHD_BIN:$PATH"
e2e_start "$1"
xdotool windowactivate --sync "$E2E_WINDOW" 2>/dev/null || true
cd "$E2E_APP_DIR"
# Replaces the text of an input with `text`.
type_into() {
    e2e_click "$1" || return 1
    xdotool key --clearmodifiers ctrl+a BackSpace
    xdotool type --delay 20 -- "$2"
    sleep 0.2  # the input takes the text before the next click moves the focus
}

# ---- the window: connect with the password ----
e2e_click remote || fail "no remote button"
e2e_wait e2e_shown remote-float || fail "the window did not open"
type_into host_input 127.0.0.1
type_into port_input "$SSHD_PORT"
type_into user_input "$SSHD_USER"
e2e_click seg-remote-auth-1 || fail "no Pass choice"
e2e_wait e2e_shown password_input || fail "no password input in Pass mode"
type_into password_input "$password"
type_into remote_path_input "$remote"
e2e_click remote-connect || fail "no Connect button"
connected="connected $SSHD_USER@127.0.0.1:$SSHD_PORT - 3 items"
wait_logged "$connected" || fail "no \"$connected\": $(e2e_app_log | grep -F '[remote]' | tail -n 3)"
e2e_wait e2e_shown remote-row-2 || fail "the listing shows no rows"
e2e_wait e2e_shown remote-disconnect || fail "no Disconnect once connected"
shot remote-window-connected
e2e_app_log | grep -qF -- "$password" && fail "the password reached the log"

e2e_click remote-bm-save || fail "no Save bookmark"
wait_logged "bookmark saved" || fail "no \"bookmark saved\""
bookmarks="$E2E_APP_DIR/Data/remote-bookmarks.json"
grep -qF "\"host\": \"127.0.0.1\"" "$bookmarks" || fail "no bookmark written: $(cat "$bookmarks")"
grep -qF -- "$password" "$bookmarks" && fail "the bookmark holds the password"
e2e_wait e2e_shown remote-bm-0 || fail "the bookmark row is not shown"

# ---- drag and resize, kept over a restart ----
# Each step waits for the window to stand where the last one put it, so the next grabs the
# right place even when the screen is slow to follow.
geometry_is() { [[ "$(e2e_geometry remote-float)" == "$1" ]]; }
read -r fx fy fw fh <<<"$(e2e_geometry remote-float)"
xdotool mousemove --sync $((fx + 300)) $((fy + 20)) mousedown 1
for step in 1 2 3 4; do
    xdotool mousemove --sync $((fx + 300 + step * 10)) $((fy + 20 + step * 8))
    sleep 0.05  # paced: the window follows each step
done
xdotool mouseup 1
e2e_wait geometry_is "$((fx + 40)) $((fy + 32)) $fw $fh" ||
    fail "the drag moved the window to $(e2e_geometry remote-float)"
read -r fx fy fw fh <<<"$(e2e_geometry remote-float)"
xdotool mousemove --sync $((fx + fw - 2)) $((fy + fh - 2)) mousedown 1
for step in 1 2 3 4; do
    xdotool mousemove --sync $((fx + fw - 2 - step * 15)) $((fy + fh - 2 - step * 10))
    sleep 0.05  # paced: the window follows each step
done
xdotool mouseup 1
e2e_wait geometry_is "$fx $fy 760 560" || fail "the resize gave $(e2e_geometry remote-float)"
read -r mx my mw mh <<<"$(e2e_geometry remote-float)"
grep -q '"remote_float"' "$E2E_APP_DIR/Data/app-settings.json" || fail "remote_float not stored"
shot remote-window-moved

# ---- open in pane: New folder, F2, Delete on the server ----
e2e_click remote-pane-open || fail "no Open in pane"
e2e_wait not_shown remote-float || fail "Open in pane kept the window open"
e2e_wait_said "remote directory loaded (3 items)" || fail "the pane did not list the folder"
e2e_click tb-create-new-folder || fail "no New folder button"
e2e_wait test -d "$remote/New folder" || fail "New folder made nothing on the server"
e2e_wait_said "created remote directory New folder" || fail "no New folder status"
e2e_wait_said "remote directory loaded (4 items)" || fail "not listed again after New folder"
e2e_wait e2e_shown mid-right-row-3 || fail "the pane shows no fourth row after New folder"
shot remote-pane-new-folder
# The rows: "New folder", "sub", then the files.
click_row mid-right 0
e2e_keys F2
e2e_wait e2e_shown rename-input-mid-right || fail "F2 opened no rename"
# Typing replaces the marked name.
xdotool type --delay 60 "made"
e2e_keys Return
e2e_wait test -d "$remote/made" || fail "F2 renamed nothing: $(ls "$remote")"
[[ -e "$remote/New folder" ]] && fail "the old name stayed"
e2e_wait_said "remote directory loaded (4 items)" 2 || fail "not listed again after F2"
e2e_wait e2e_shown mid-right-row-3 || fail "the pane shows no fourth row after F2"
click_row mid-right 0
e2e_keys Delete
e2e_wait e2e_shown confirm-yes || fail "Delete asked nothing"
e2e_click purge-ack || fail "no acknowledgement tick"
e2e_click confirm-yes
e2e_wait test '!' -e "$remote/made" || fail "Yes removed nothing on the server"

# ---- paste both ways ----
# The left rows: one.txt, up.txt (sorted by name).
click_row mid-left 1
e2e_keys ctrl+c
e2e_wait_said "Copied 1 item staged (system clipboard)" || fail "Ctrl+C staged nothing"
click_row mid-right 0
e2e_keys ctrl+v
e2e_wait test -f "$remote/up.txt" || fail "the paste uploaded nothing: $(ls "$remote")"
[[ "$(cat "$remote/up.txt" 2>/dev/null)" == "upload me" ]] || fail "the upload's content differs"
e2e_wait_said "uploaded 1 item to remote" || fail "no upload status"
e2e_wait_said "remote directory loaded (4 items)" 3 || fail "not listed again after the upload"
e2e_wait e2e_shown mid-right-row-3 || fail "the pane shows no fourth row after the upload"
# The right rows: sub, one.txt, two.txt, up.txt.
click_row mid-right 1
xdotool keydown ctrl
click_row mid-right 2
xdotool keyup ctrl
e2e_keys ctrl+c
e2e_wait_said "staged 2 remote paths (paste in a local pane to download)" ||
    fail "Ctrl+C staged no remote paths: $(e2e_app_log | grep -F '[op]' | tail -n 2)"
click_row mid-left 0
e2e_keys ctrl+v
e2e_wait_said "downloaded 2 remote files" || fail "no download status"
[[ "$(cat "$local_dir/one (1).txt" 2>/dev/null)" == "one" ]] ||
    fail "one.txt was not downloaded numbered: $(ls "$local_dir")"
[[ "$(cat "$local_dir/one.txt")" == "local one" ]] || fail "the local one.txt was replaced"
[[ "$(cat "$local_dir/two.txt" 2>/dev/null)" == "two" ]] || fail "two.txt did not arrive"
shot remote-downloaded

# ---- the window opens where it was left, after a restart ----
./tovimar --emit quit || fail "--emit quit exited with $?"
e2e_wait_ended "$E2E_APP_PID" || fail "the first copy still ran after quit"
# The restarted window is known by its elements: a window search can hang while the old window
# goes away.
rm -f "$E2E_DIR/geometry"
./tovimar >"$E2E_DIR/app2.out" 2>&1 &
E2E_APP_PID=$!
if ! e2e_wait e2e_shown remote; then
    sleep 1  # what the restarted copy wrote last reaches its output
    fail "no window after the restart: $(cat "$E2E_DIR/app2.out")"
    # What the restarted copy got to, and its panic record when it ended on one.
    e2e_app_log | tail -n 15
    cat "$E2E_APP_DIR/Data/logs/tovimar-panic.log" 2>/dev/null || true
fi
E2E_WINDOW="$(e2e_visible_windows Tovimar | head -n 1)" || true
xdotool windowactivate --sync "$E2E_WINDOW" 2>/dev/null || true
# The restored remote pane holds neither the key nor a password of the first session, so it asks
# for one and opens the window itself; otherwise the toolbar button opens it.
if ! E2E_WAIT_SECONDS=10 e2e_wait e2e_shown remote-float; then
    e2e_click remote || fail "no remote button after the restart"
fi
e2e_wait e2e_shown remote-float || fail "the window did not open after the restart"
e2e_wait geometry_is "$mx $my $mw $mh" ||
    fail "after the restart the window is at $(e2e_geometry remote-float), not $mx $my $mw $mh"
e2e_wait e2e_shown remote-bm-0 || fail "the bookmark is gone after the restart"
shot remote-window-restarted
e2e_keys Escape
e2e_wait not_shown remote-float || fail "Escape did not close the window"

if [[ $failures -ne 0 ]]; then
    e2e_app_log | grep -F -e "[op]" -e "[remote]" | tail -n 40
    exit 1
fi
echo "e2e remote window: passed"
