#!/usr/bin/env bash
# The workspace root at start: docks-step1.json beside the executable records the start layout
# (left dock 232 px open, preview 320 px closed, no bottom dock); an executable in a folder its
# user cannot write still opens its window, without the file.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../../scripts/e2e"
trap e2e_cleanup EXIT

e2e_start "$1"
layout="$E2E_APP_DIR/docks-step1.json"
[[ -f "$layout" ]] || fail "no docks-step1.json beside the executable"
python3 - "$layout" <<'PY' || fail "docks-step1.json: $(cat "$layout")"
import json, sys
d = json.load(open(sys.argv[1]))
assert d["version"] == 23, d
assert d["center"]["panel_name"] == "center-shell", d
left, right = d["left_dock"], d["right_dock"]
assert (left["panel"]["panel_name"], left["size"], left["open"]) == ("left-dock", 232, True), left
assert (right["panel"]["panel_name"], right["size"], right["open"]) == ("preview", 320, False), right
assert "bottom_dock" not in d, d
PY
e2e_cleanup

# Run as an unprivileged user from a folder it may read but not write.
e2e_prepare "$1"
chmod 755 "$E2E_DIR"
chmod 555 "$E2E_APP_DIR"
runtime="$E2E_DIR/nobody-runtime"
mkdir -p "$runtime"
chown nobody "$runtime" "$E2E_DIR/home"
chmod 700 "$runtime"
e2e_lock_bus_ports
e2e_start_display
(cd "$E2E_APP_DIR" && exec setpriv --reuid=nobody --regid=nogroup --clear-groups \
    env HOME="$E2E_DIR/home" XDG_RUNTIME_DIR="$runtime" ./tovimar) >"$E2E_DIR/app.out" 2>&1 &
E2E_APP_PID=$!
window="$(e2e_find_window)"
[[ -n "$window" ]] || fail "no window from a read-only folder: $(cat "$E2E_DIR/app.out")"
[[ ! -e "$E2E_APP_DIR/docks-step1.json" ]] || fail "docks-step1.json written into a read-only folder"

[[ $failures -eq 0 ]] || exit 1
echo "e2e workspace root: passed"
