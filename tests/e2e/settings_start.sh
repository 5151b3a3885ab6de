#!/usr/bin/env bash
# A settings file asking for administrator rights, with no pkexec to ask, still gives a normal
# start, and starting leaves the file exactly as it was.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../../scripts/e2e"
e2e_lock_bus_ports

settings='{"run_as_administrator": true, "language": "de", "ui_font_size": 40}'
e2e_before_start() {
    mkdir -p "$E2E_APP_DIR/Data"
    printf '%s' "$settings" >"$E2E_APP_DIR/Data/app-settings.json"
}
# The folder that holds pkexec (often /usr/bin, with every other tool) is seen through a copy of
# its links without pkexec.
shadow="$(mktemp -d)"
trap 'e2e_cleanup; /bin/rm -rf "$shadow"' EXIT
no_pkexec_path=""
IFS=: read -ra path_dirs <<<"$PATH"
for d in "${path_dirs[@]}"; do
    if [[ -x "$d/pkexec" ]]; then
        mkdir -p "$shadow/$d"
        for tool in "$d"/*; do
            [[ "${tool##*/}" == pkexec ]] || ln -s "$tool" "$shadow/$d/"
        done
        d="$shadow/$d"
    fi
    no_pkexec_path+="${no_pkexec_path:+:}$d"
done
export PATH="$no_pkexec_path"

e2e_start "$1"
kill -0 "$E2E_APP_PID" 2>/dev/null || fail "the program did not keep running"
[[ "$(cat "$E2E_APP_DIR/Data/app-settings.json")" == "$settings" ]] ||
    fail "settings file changed: $(cat "$E2E_APP_DIR/Data/app-settings.json")"
if compgen -G "$E2E_APP_DIR/Data/app-settings.json.*" >/dev/null; then
    fail "extra settings files: $(ls "$E2E_APP_DIR/Data")"
fi
[[ $failures -eq 0 ]] || exit 1
echo "e2e settings start: 1 passed, 0 failed"
