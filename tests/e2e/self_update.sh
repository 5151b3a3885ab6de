#!/usr/bin/env bash
# The self-update against a local https server trusted only through CURL_CA_BUNDLE: the logo
# turns green once a newer release is found, a click downloads it with progress, a second click
# swaps the program and restarts from it, and that start removes the backup. Then a release with
# a wrong checksum fails and leaves the program as it is, and a copy with no release source
# starts no curl at all.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../../scripts/e2e"
trap 'kill "${server_pid:-}" 2>/dev/null || true; e2e_cleanup' EXIT
exe="$1"

site_up() {
    site="$E2E_DIR/site"
    mkdir -p "$site/files"
    openssl req -x509 -newkey rsa:2048 -nodes -keyout "$site/key.pem" -out "$site/cert.pem" \
        -days 1 -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 >/dev/null 2>&1
    python3 "$here/../support/https_server.py" "$site/files" "$site/cert.pem" "$site/key.pem" \
        >"$site/ports" 2>"$site/server.log" &
    server_pid=$!
    e2e_wait test -s "$site/ports"
    port="$(head -n 1 "$site/ports")"
    # The package: this build's entry with a marker appended, so the swapped file is told apart.
    package="$site/files/pkg"
    { cat "$E2E_APP_DIR/tovimar"; printf '\nrelease-marker-v0.2.0\n'; } >"$package"
    name="tovimar-linux-$(uname -m)"
    sum="$(sha256sum "$package" | cut -d' ' -f1)"
    [[ "${1:-}" == bad ]] && sum="$(printf '0%.0s' $(seq 64))"
    echo "$sum  $name" >"$site/files/pkg.sha256"
    cat >"$site/files/release.json" <<JSON
{"tag_name": "v0.2.0", "assets": [
  {"name": "$name", "browser_download_url": "https://127.0.0.1:$port/slow/pkg", "size": $(stat -c %s "$package")},
  {"name": "$name.sha256", "browser_download_url": "https://127.0.0.1:$port/pkg.sha256"}]}
JSON
    export PIM_UPDATE_API_URL="https://127.0.0.1:$port/release.json" CURL_CA_BUNDLE="$site/cert.pem"
}
e2e_before_start() {
    mkdir -p "$E2E_APP_DIR/Data"
    echo '{"auto_update": false}' >"$E2E_APP_DIR/Data/app-settings.json"
    site_up "${release_kind:-good}"
}
toasted() { e2e_app_log | grep -F "[toast]" | grep -qF " $1 |"; }
logo_click() { e2e_click pim-logo; }
upd_log() { e2e_app_log | grep -F "[upd]" || true; }

# Found, downloaded with progress, ready, swapped and restarted.
e2e_start "$exe"
shots="${E2E_SHOTS:-$E2E_DIR/shots}"
mkdir -p "$shots"
app_dir="$E2E_APP_DIR"
installed_hash="$(sha256sum "$app_dir/tovimar" | cut -d' ' -f1)"
e2e_wait toasted "Update v0.2.0 available" || fail "no 'available' toast: $(e2e_app_log | tail -n 5)"
e2e_shot "$shots/update-available.png"
logo_click
e2e_wait e2e_shown update-progress || fail "no progress row"
e2e_shot "$shots/update-progress.png"
e2e_wait toasted "Update v0.2.0 ready" || fail "no 'ready' toast: $(upd_log)"
old_pid="$E2E_APP_PID"
logo_click
e2e_wait_ended "$old_pid" || fail "the program did not quit for the restart"
[[ "$(sha256sum "$app_dir/tovimar" | cut -d' ' -f1)" == "$(sha256sum "$package" | cut -d' ' -f1)" ]] ||
    fail "the installed program is not the package"
[[ ! -e "$app_dir/.pim-update/tovimar.new" ]] || fail "tovimar.new left behind"
window="$(e2e_find_window)"
[[ -n "$window" ]] || fail "no window after the restart"
if [[ -n "$window" ]]; then
    E2E_APP_PID="$(xdotool getwindowpid "$window" 2>/dev/null || true)"
    [[ -n "$E2E_APP_PID" ]] || fail "the restarted window has no process id"
    e2e_wait test ! -e "$app_dir/tovimar.old" || fail "the restarted program kept tovimar.old"
    e2e_shot "$shots/update-restarted.png"
    restarted="$E2E_APP_PID"
    e2e_stop
    e2e_wait_ended "$restarted" || fail "the restarted copy did not end"
fi
kill "$server_pid" 2>/dev/null || true
e2e_cleanup

# A wrong checksum: the logo's tooltip says so and the program is untouched.
release_kind=bad
e2e_start "$exe"
shots="${E2E_SHOTS:-$E2E_DIR/shots}"
mkdir -p "$shots"
e2e_wait toasted "Update v0.2.0 available" || e2e_wait toasted "Update v0.2.0 available" ||
    fail "no 'available' toast (bad checksum run)"
before="$(sha256sum "$E2E_APP_DIR/tovimar" | cut -d' ' -f1)"
logo_click
e2e_wait eval 'upd_log | grep -qF "update failed: checksum mismatch: expected 0000"' ||
    fail "no checksum failure: $(upd_log)"
[[ "$(sha256sum "$E2E_APP_DIR/tovimar" | cut -d' ' -f1)" == "$before" ]] || fail "the program changed"
[[ ! -e "$E2E_APP_DIR/.pim-update/tovimar.new" ]] || fail "a failed download was kept"
read -r x y w h <<<"$(e2e_geometry pim-logo)"
# The pointer rests on the logo until its tooltip is up: the picture checks nothing.
xdotool mousemove "$((x + w / 2 - 2))" "$((y + h / 2))"
sleep 0.3
xdotool mousemove "$((x + w / 2))" "$((y + h / 2))"
sleep 2
e2e_shot "$shots/update-failed-tooltip.png"
kill "$server_pid" 2>/dev/null || true
e2e_cleanup

# Automatic updates on (the default): the download follows the check by itself.
release_kind=good
e2e_before_start() { site_up good; }
e2e_start "$exe"
e2e_wait toasted "Update v0.2.0 ready" || e2e_wait toasted "Update v0.2.0 ready" ||
    fail "no automatic download: $(upd_log)"
toasted "Update v0.2.0 available" && fail "a toast asked for a click with automatic updates on"
kill "$server_pid" 2>/dev/null || true
e2e_cleanup

# No release source: after the first check's time no curl has been started.
unset PIM_UPDATE_API_URL CURL_CA_BUNDLE
e2e_before_start() {
    mkdir -p "$E2E_DIR/fakebin"
    printf '#!/bin/sh\necho started >>"%s"\nexit 7\n' "$E2E_DIR/curl-started" >"$E2E_DIR/fakebin/curl"
    chmod +x "$E2E_DIR/fakebin/curl"
    E2E_APP_PATH="$E2E_DIR/fakebin:$PATH"
}
e2e_start "$exe"
# Nothing shows a request that is never made: the first check's time passes.
sleep 6
[[ ! -e "$E2E_DIR/curl-started" ]] || fail "curl was started with no release source"
e2e_stop

[[ $failures -eq 0 ]] || exit 1
echo "e2e self-update: passed"
