# Sourced by end-to-end scripts that need the test ssh server (sshd_fixture.sh): `sshd_e2e_start
# LABEL` starts it and loads its fixture.env, or ends the script as skipped when the server needs
# root; `sshd_e2e_stop` stops and removes it (safe to call when it never started);
# `sshd_e2e_local_dir NAME` makes the script's local folder `$local_dir` and, at exit, stops the
# server and removes that folder and the program's copy. Helpers for
# the running program: `logged TEXT` counts the "[remote]" log lines holding TEXT (`logged_once`,
# `wait_logged`), `not_shown ID`, and `click_row PANE N` clicks a pane's row.
sshd_e2e_fixture="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/sshd_fixture.sh"
server_dir=""

sshd_e2e_start() {
    local started
    server_dir="$(mktemp -d "${TMPDIR:-/tmp}/tovimar-sshd-XXXXXX")"
    set +e
    bash "$sshd_e2e_fixture" start "$server_dir"
    started=$?
    set -e
    if [[ $started == 77 ]]; then
        rm -rf "$server_dir"
        server_dir=""
        echo "e2e $1: skipped (the test server needs root)"
        exit 0
    fi
    [[ $started == 0 ]] || { echo "FAIL: the test server did not start"; exit 1; }
    # shellcheck disable=SC1091
    source "$server_dir/fixture.env"
}

sshd_e2e_local_dir() {
    local_dir="$(mktemp -d "${TMPDIR:-/tmp}/tovimar-$1-local-XXXXXX")"
    trap 'sshd_e2e_stop; rm -rf "$local_dir"; e2e_cleanup' EXIT
}

sshd_e2e_stop() {
    [[ -n "$server_dir" ]] || return 0
    bash "$sshd_e2e_fixture" stop "$server_dir" >/dev/null 2>&1
    rm -rf "$server_dir"
}

logged() { e2e_app_log | grep -cF -- "[remote] $1" || true; }
logged_once() { [[ "$(logged "$1")" -ge 1 ]]; }
wait_logged() { e2e_wait logged_once "$1"; }
not_shown() { ! e2e_shown "$1"; }
# A left click on row $2 of pane $1 ("mid-left", "mid-right"): below the header and the ".." row.
click_row() {
    local x y w h
    read -r x y w h <<<"$(e2e_geometry "files-$1")"
    xdotool mousemove --sync "$((x + 60))" "$((y + 28 + 26 + 26 * $2 + 13))" click 1
    sleep 0.4  # the selection takes the click before the keys that act on it
}
