#!/usr/bin/env bash
# Tab commands and the view toggles in the running program: Ctrl+T twice makes three tabs, "3"
# switches to the third, "}" moves it, "q" closes it; "." hides dot files and shows them again,
# Data/yazi/yazi.toml following; "s" steps the sort; Esc in file-chooser mode ends the program
# without a chooser file. Status texts are read from the app log, tabs from session.json.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../../scripts/e2e"
trap e2e_cleanup EXIT

e2e_start "$1"
cd "$E2E_APP_DIR"
# The tab labels in session.json, in strip order.
tabs() { python3 -c 'import json,sys; print(",".join(t["title"] for t in json.load(open(sys.argv[1]))["tabs"]))' Data/session.json 2>/dev/null || true; }
tabs_are() { [[ "$(tabs)" == "$1" ]]; }
yazi_hidden() { grep -E '^show_hidden *=' Data/yazi/yazi.toml 2>/dev/null | tr -d ' '; }
hidden_is() { [[ "$(yazi_hidden)" == "show_hidden=$1" ]]; }

work="$E2E_DIR/work"
mkdir -p "$work/folder"
echo a >"$work/visible.txt"
echo s >"$work/.secret"
./tovimar --emit cd "$work" || fail "--emit cd exited with $?"
listed() { e2e_app_log | grep -qF "[status] 3 items"; }
e2e_wait listed || fail "the pane never listed work: $(e2e_app_log | grep -F '[status]' | tail -n 2)"
xdotool windowactivate --sync "$E2E_WINDOW" 2>/dev/null || true

e2e_keys ctrl+t ctrl+t
e2e_wait tabs_are "tab1,tab2,tab3" || fail "Ctrl+T twice: tabs $(tabs)"
if [[ -n "$shots" ]]; then mkdir -p "$shots" && e2e_shot "$shots/three-tabs.png"; fi

e2e_keys 1 3
e2e_wait_said "switched to tab 3" || fail "no \"switched to tab 3\""
e2e_keys braceright
e2e_wait_said "swapped with next tab" || fail "no swap status"
e2e_wait tabs_are "tab3,tab2,tab1" || fail "} did not move tab3: $(tabs)"
e2e_keys q
e2e_wait tabs_are "tab2,tab1" || fail "q did not close tab3: $(tabs)"

if [[ -n "$shots" ]]; then e2e_shot "$shots/dot-shown.png"; fi
e2e_keys period
e2e_wait hidden_is false || fail "yazi.toml after '.': $(yazi_hidden)"
if [[ -n "$shots" ]]; then e2e_shot "$shots/dot-hidden.png"; fi
e2e_keys period
e2e_wait hidden_is true || fail "yazi.toml after the second '.': $(yazi_hidden)"

e2e_keys s
e2e_wait_said "sort: natural" || fail "no \"sort: natural\""
grep -qE '^sort_by *= *"natural"' Data/yazi/yazi.toml || fail "yazi.toml sort_by: $(grep sort_by Data/yazi/yazi.toml)"
e2e_cleanup

# File-chooser mode: Esc with nothing open ends the program and writes no chooser file.
e2e_start "$1" --chooser-file "${TMPDIR:-/tmp}/tovimar-e2e-chooser-$$.txt"
chosen="${TMPDIR:-/tmp}/tovimar-e2e-chooser-$$.txt"
rm -f "$chosen"
xdotool windowactivate --sync "$E2E_WINDOW" 2>/dev/null || true
e2e_keys Escape
e2e_wait_ended "$E2E_APP_PID" || fail "still running after Esc in chooser mode"
[[ ! -e "$chosen" ]] || fail "a chooser file was written: $(cat "$chosen")"
rm -f "$chosen"

[[ $failures -eq 0 ]] || exit 1
echo "e2e tab commands: passed"
