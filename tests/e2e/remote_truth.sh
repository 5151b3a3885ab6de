#!/usr/bin/env bash
# Remote panes against a real server after a restart: a pane saved on the server's own port comes
# back on that port, and as it holds no password the connection form asks for one (focused on the
# password) and the pane lists once it logs in. A remote text, picture and PDF preview in the
# right dock as local ones do. A cut local file pasted into the remote pane is uploaded and the
# cut is spent: a later Ctrl+V in a local pane moves nothing. With the server gone, Refresh in
# the remote window shows "Disconnected: {reason}" with Connect again and no word of credentials.
# Places → Home takes the remote pane back to the local home. Needs root for the test server
# (tests/support/sshd_fixture.sh); skipped otherwise. Screenshots: TOVIMAR_E2E_SHOTS.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../../scripts/e2e"
source "$here/../support/sshd_e2e.sh"
sshd_e2e_local_dir truth

sshd_e2e_start "remote truth"
password="$(cat "$SSHD_PASSWORD_FILE")"
remote="$SSHD_REMOTE/truth"
mkdir -p "$remote"
printf 'remote text line one\nline two of the remote file\n' >"$remote/a.txt"
convert -size 240x160 xc:'#2f6bff' -fill '#f2b84b' -draw 'circle 120,80 120,20' "$remote/pic.png"
fixtures="$(mktemp -d "${TMPDIR:-/tmp}/tovimar-truth-fixtures-XXXXXX")"
python3 "$here/../support/preview_fixtures" "$fixtures" --video-seconds 1 >/dev/null
cp "$fixtures/three-pages.pdf" "$remote/doc.pdf"
rm -rf "$fixtures"
chown -R "$SSHD_USER:" "$remote"
printf 'cut me' >"$local_dir/cutme.txt"
url="sftp://$SSHD_USER@127.0.0.1:$SSHD_PORT$remote"

# A session of the last run: the left pane local, the right (active) pane on the server.
e2e_before_start() {
    mkdir -p "$E2E_APP_DIR/Data"
    printf '{"active_tab":1,"next_tab_id":2,"tabs":[{"id":1,"title":"t","left_path":"%s/","right_path":"%s","active_pane":"mid-right"}]}' \
        "$local_dir" "$url" >"$E2E_APP_DIR/Data/session.json"
    printf '{"language": "en", "appearance": "dark"}' >"$E2E_APP_DIR/Data/app-settings.json"
}
export PATH="$SSHD_BIN:$PATH"
e2e_start "$1"
xdotool windowactivate --sync "$E2E_WINDOW" 2>/dev/null || true
cd "$E2E_APP_DIR"

# ---- the restored pane asks for the password on its own port ----
asked="$SSHD_USER@127.0.0.1 asks for a password"
e2e_wait_said "$asked: enter it in the connection form" || fail "no password asked: $(e2e_app_log | tail -n 5)"
e2e_app_log | grep -F "[op]" | grep -qF "Permission denied" && fail "\"Permission denied\" shown before any password was tried"
e2e_wait e2e_shown remote-float || fail "the connection form did not open"
e2e_wait e2e_shown password_input || fail "the form is not in password mode"
wait_logged "$asked: enter it and click Connect" || fail "the form does not say why it opened"
shot remote-password-asked
# The password input has the focus: typing goes there.
xdotool type --delay 20 -- "$password"
sleep 0.2  # the input takes the text before the click moves the focus
e2e_click remote-connect || fail "no Connect button"
e2e_wait_said "remote directory loaded (3 items)" || fail "the pane did not list after the password"
e2e_wait not_shown remote-float || fail "the form stayed open after logging in"
e2e_app_log | grep -qF -- "$password" && fail "the password reached the log"
grep -qF -- "$password" Data/session.json 2>/dev/null && fail "the password reached the session"

# ---- previews of remote files ----
# The right rows: a.txt, doc.pdf, pic.png.
e2e_click toggle-right || fail "no toggle for the preview dock"
e2e_wait e2e_shown preview-panel || fail "the preview dock did not open"
click_row mid-right 0
e2e_wait e2e_shown preview-text || fail "the remote text file shows no text preview"
test -n "$(find Data/cache/remote-preview -name a.txt 2>/dev/null)" || fail "a.txt is not in the preview cache"
shot remote-preview-text
click_row mid-right 2
e2e_wait e2e_shown preview-image || fail "the remote picture shows no image"
shot remote-preview-image
click_row mid-right 1
e2e_wait e2e_shown preview-image || fail "the remote PDF shows no page"
pdf_cached() { [[ -n "$(find Data/cache/remote-preview -name doc.pdf 2>/dev/null)" ]]; }
e2e_wait pdf_cached || fail "doc.pdf not cached"
shot remote-preview-pdf

# ---- a cut pasted into the remote pane is spent ----
click_row mid-left 0
e2e_keys ctrl+x
e2e_wait_said "Cut 1 item staged (system clipboard)" || fail "Ctrl+X staged nothing"
click_row mid-right 0
e2e_keys ctrl+v
e2e_wait test -f "$remote/cutme.txt" || fail "the paste uploaded nothing"
e2e_wait_said "uploaded 1 item to remote" || fail "no upload status"
click_row mid-left 0
e2e_keys ctrl+v
e2e_wait_said "clipboard empty (no files in clipboard)" || fail "a second paste found something to paste: $(e2e_app_log | grep -F '[op]' | tail -n 2)"
[[ "$(cat "$local_dir/cutme.txt" 2>/dev/null)" == "cut me" ]] || fail "the original moved: $(ls "$local_dir")"

# ---- the server goes away: the window says so ----
e2e_click remote || fail "no remote button"
e2e_wait e2e_shown remote-disconnect || fail "the window is not connected"
# The server's own connection processes end with it, as when the machine goes down.
sessions="$(pgrep -P "$(cat "$server_dir/sshd.pid")" || true)"
bash "$sshd_e2e_fixture" stop "$server_dir"
for pid in $sessions; do kill "$pid" 2>/dev/null || true; done
e2e_click remote-refresh || fail "no Refresh button"
wait_logged "ssh failed" || fail "no failure status: $(e2e_app_log | grep -F '[remote]' | tail -n 3)"
e2e_wait e2e_shown remote-connect || fail "no Connect button after the connection was lost"
e2e_app_log | grep -F '[remote]' | tail -n 1
e2e_app_log | grep -F '[remote]' | grep -qiF -e credential -e "Remote authentication" &&
    fail "a lost server was blamed on the credentials"
shot remote-disconnected-dark
e2e_keys Escape
e2e_wait not_shown remote-float || fail "Escape did not close the window"
e2e_click theme-btn
e2e_wait_said "theme: light" || fail "theme-btn said nothing"
e2e_click remote || fail "no remote button"
e2e_wait e2e_shown remote-connect || fail "the window forgot the lost connection"
shot remote-disconnected-light
e2e_keys Escape
e2e_wait not_shown remote-float || fail "Escape did not close the window"

# ---- home from a remote pane is the local home ----
click_row mid-right 0
e2e_keys g h
home_shown() { e2e_app_log | grep -F '[nav]' | tail -n 1 | grep -qF "to=$HOME"; }
e2e_wait home_shown || fail "g h did not go home: $(e2e_app_log | grep -F '[nav]' | tail -n 2)"
e2e_wait e2e_shown empty-mkdir-mid-right || fail "the pane does not show the (empty) local home"
shot remote-pane-home

if [[ $failures -ne 0 ]]; then
    e2e_app_log | grep -F -e "[op]" -e "[remote]" -e "[nav]" | tail -n 40
    exit 1
fi
echo "e2e remote truth: passed"
