#!/usr/bin/env bash
# `--emit cd 'sftp://user@127.0.0.1:port/dir'` lists the server's folder in the pane through the
# user's own OpenSSH client (names intact, "remote directory loaded (n items)"); with the server
# stopped the pane says "remote listing failed: …" within the listing limit. Needs root for the
# test server (tests/support/sshd_fixture.sh); skipped otherwise.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../../scripts/e2e"
source "$here/../support/sshd_e2e.sh"
finish() {
    sshd_e2e_stop
    e2e_cleanup
}
trap finish EXIT

sshd_e2e_start "remote listing"
# The pane's connection names no key: the user's ssh configuration does, as it would at home.
echo "IdentityFile $SSHD_KEY" >>"$server_dir/ssh_config"

remote="$SSHD_REMOTE/shown"
mkdir -p "$remote/sub folder"
for name in "plain.txt" "two  blanks.txt" "it's \$(here).md" "-dash" $'tab\tname'; do
    printf 'x' >"$remote/$name"
done
ln -s "sub folder" "$remote/link -> sub"
chown -R "$SSHD_USER:" "$remote"

export PATH="$SSHD_BIN:$PATH"
e2e_start "$1"
cd "$E2E_APP_DIR"

url="sftp://$SSHD_USER@127.0.0.1:$SSHD_PORT$remote"
./tovimar --emit cd "$url" || fail "--emit cd exited with $?"
e2e_wait_logged "remote directory loaded (7 items)" || fail "no loaded status"
shot="${E2E_SHOT_DIR:-$E2E_DIR}/remote_listing.png"
e2e_shot "$shot"
echo "screenshot: $shot"

# With the server stopped, a new connection (another host name, so no control master to
# reuse) fails within the listing limit of 15 s.
bash "$sshd_e2e_fixture" stop "$server_dir"
./tovimar --emit cd "sftp://$SSHD_USER@localhost:$SSHD_PORT$remote" || fail "second --emit cd exited with $?"
e2e_wait_logged "remote listing failed: " || fail "no failure status"
e2e_app_log | grep -F "remote listing failed: " | tail -n 1

# Quitting ends the control master of the first listing.
./tovimar --emit quit || fail "--emit quit exited with $?"
e2e_wait_ended "$E2E_APP_PID" || fail "still running after quit"
no_master() { [[ -z "$(find "$XDG_RUNTIME_DIR" -type s -path '*/ssh/*' 2>/dev/null)" ]]; }
e2e_wait no_master || fail "a control master outlived quit"

[[ $failures -eq 0 ]] || exit 1
echo "e2e remote listing: passed"
