#!/usr/bin/env bash
# Hostile record files at start: settings nested 100,000 deep and a session with a 50 MB title,
# then settings with bytes after a NUL. Each time the window opens, the bad file
# is kept aside whole, the start says so once (log and status line) and no panic log appears.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../../scripts/e2e"
trap e2e_cleanup EXIT
e2e_lock_bus_ports

run_case() {
    local name="$1" make="$2" file="$3"
    e2e_before_start() {
        mkdir -p "$E2E_APP_DIR/Data"
        python3 -c "$make" "$E2E_APP_DIR/Data/$file"
        cp "$E2E_APP_DIR/Data/$file" "$E2E_DIR/original"
    }
    # A hang parsing the file shows as no window (the window search waits 30 s); start speed
    # itself belongs to a benchmark, not to a loaded CI machine.
    e2e_start "$E2E_EXE" || { fail "$name: no window"; return; }
    local said=" $file could not be read (.*); kept as $file.unreadable-"
    status_said_it() { e2e_app_log | grep -F "[op] #" | grep -q "$said"; }
    e2e_wait status_said_it || fail "$name: the status line never said it"
    kill -0 "$E2E_APP_PID" 2>/dev/null || fail "$name: the program did not keep running"
    local kept=("$E2E_APP_DIR/Data/$file".unreadable-*)
    [[ -f "${kept[0]}" ]] || fail "$name: no kept copy: $(ls "$E2E_APP_DIR/Data")"
    cmp -s "${kept[0]}" "$E2E_DIR/original" || fail "$name: the kept copy differs"
    local logged shown
    logged="$(e2e_app_log | grep -F "[records]" | grep -c "$file could not be read" || true)"
    [[ "$logged" == 1 ]] || fail "$name: logged $logged times"
    shown="$(e2e_app_log | grep -F "[op] #" | grep -c "$said" || true)"
    [[ "$shown" == 1 ]] || fail "$name: shown $shown times on the status line"
    [[ ! -e "$E2E_APP_DIR/Data/logs/tovimar-panic.log" ]] || fail "$name: panic log"
    e2e_cleanup
}

E2E_EXE="$1"
run_case "deep settings" \
    'import sys; open(sys.argv[1], "w").write("{\"places_tree\":" + "[" * 100000 + "]" * 100000 + "}")' \
    app-settings.json
run_case "50 MB title" \
    'import sys; open(sys.argv[1], "w").write("{\"active_tab\":1,\"next_tab_id\":2,\"tabs\":[{\"id\":1,\"title\":\"" + "t" * (50 << 20) + "\",\"left_path\":\"/\",\"right_path\":\"/\"}]}")' \
    session.json
run_case "bytes after a NUL" \
    'import sys; open(sys.argv[1], "wb").write(b"{}\x00{\"language\": \"de\"}")' \
    app-settings.json

[[ $failures -eq 0 ]] || exit 1
echo "e2e records unreadable: passed"
