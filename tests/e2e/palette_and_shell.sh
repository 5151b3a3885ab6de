#!/usr/bin/env bash
# The command palette in the running program: Ctrl+P, "new tab", Enter opens a second tab;
# Ctrl+P, "zzz", Enter runs nothing and leaves the palette open, so what is typed next still
# goes to it. Tabs are read from session.json.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../../scripts/e2e"
trap e2e_cleanup EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
shots="${TOVIMAR_E2E_SHOTS:-}"  # a folder to keep the screenshots in

e2e_start "$1"
cd "$E2E_APP_DIR"
tabs() { python3 -c 'import json,sys; print(",".join(t["title"] for t in json.load(open(sys.argv[1]))["tabs"]))' Data/session.json 2>/dev/null || true; }
tabs_are() { [[ "$(tabs)" == "$1" ]]; }
type_text() { xdotool type --delay 60 "$1"; sleep 0.2; }
shot() { if [[ -n "$shots" ]]; then mkdir -p "$shots" && e2e_shot "$shots/$1.png"; fi; }

work="$E2E_DIR/work"
mkdir -p "$work"
echo a >"$work/a b.txt"
./tovimar --emit cd "$work" || fail "--emit cd exited with $?"
sleep 1
xdotool windowactivate --sync "$E2E_WINDOW" 2>/dev/null || true

e2e_keys ctrl+p
type_text "new tab"
shot palette-new-tab
e2e_keys Return
e2e_wait tabs_are "tab1,tab2" || fail "palette \"new tab\": tabs $(tabs)"

e2e_keys ctrl+p
type_text "zzz"
e2e_keys Return
shot palette-nothing
e2e_keys BackSpace BackSpace BackSpace
type_text "new tab"
e2e_keys Return
e2e_wait tabs_are "tab1,tab2,tab3" || fail "the palette did not stay open after zzz: tabs $(tabs)"

e2e_keys ctrl+p
shot palette-all
e2e_keys Escape
e2e_keys ctrl+p
type_text "url"
e2e_keys Down
shot palette-url

[[ $failures -eq 0 ]] || exit 1
echo "e2e palette and shell: passed"
