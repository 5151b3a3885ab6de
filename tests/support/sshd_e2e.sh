# Sourced by end-to-end scripts that need the test ssh server (sshd_fixture.sh): `sshd_e2e_start
# LABEL` starts it and loads its fixture.env, or ends the script as skipped when the server needs
# root; `sshd_e2e_stop` stops and removes it (safe to call when it never started).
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

sshd_e2e_stop() {
    [[ -n "$server_dir" ]] || return 0
    bash "$sshd_e2e_fixture" stop "$server_dir" >/dev/null 2>&1
    rm -rf "$server_dir"
}
