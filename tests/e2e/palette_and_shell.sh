#!/usr/bin/env bash
# The command palette, the run-command prompt and the openers in the running program: Ctrl+P,
# "new tab", Enter opens a second tab; Ctrl+P, "zzz", Enter runs nothing and leaves the palette
# open, so what is typed next still goes to it; ":" with `cp $0 copied.txt` copies "a b.txt";
# the palette's "Opener rules" takes "t;txt;touch {}.opened" into yazi.toml, "o" on x.txt runs
# it and so does the first row of "Open with..."; Ctrl+Shift+R reloads the one rule. Tabs are
# read from session.json, statuses from the app log.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../../scripts/e2e"
trap e2e_cleanup EXIT

e2e_start "$1"
cd "$E2E_APP_DIR"
tabs() { python3 -c 'import json,sys; print(",".join(t["title"] for t in json.load(open(sys.argv[1]))["tabs"]))' Data/session.json 2>/dev/null || true; }
tabs_are() { [[ "$(tabs)" == "$1" ]]; }

work="$E2E_DIR/work"
mkdir -p "$work"
echo a >"$work/a b.txt"
echo x >"$work/x.txt"
./tovimar --emit cd "$work" || fail "--emit cd exited with $?"
listed() { e2e_app_log | grep -qF "[status] 2 items"; }
e2e_wait listed || fail "the pane never listed work: $(e2e_app_log | grep -F '[status]' | tail -n 2)"
xdotool windowactivate --sync "$E2E_WINDOW" 2>/dev/null || true

e2e_keys ctrl+p
e2e_type "new tab"
shot palette-new-tab
e2e_keys Return
e2e_wait tabs_are "tab1,tab2" || fail "palette \"new tab\": tabs $(tabs)"

e2e_keys ctrl+p
e2e_type "zzz"
e2e_keys Return
shot palette-nothing
e2e_keys BackSpace BackSpace BackSpace
e2e_type "new tab"
e2e_keys Return
e2e_wait tabs_are "tab1,tab2,tab3" || fail "the palette did not stay open after zzz: tabs $(tabs)"

e2e_keys ctrl+p
shot palette-all
e2e_keys Escape
e2e_keys ctrl+p
e2e_type "url"
e2e_keys Down
shot palette-url

e2e_keys Escape Escape
# ":" opens the captured prompt; the line runs on the cursor item, quoted.
e2e_keys j
e2e_keys colon
e2e_type 'cp $0 copied.txt'
shot shell-prompt
e2e_keys Return
e2e_wait test -f "$work/copied.txt" || fail "\":\" cp \$0 made no copied.txt"
e2e_wait_said "command finished" || fail "no \"command finished\""

# An opener rule typed into the palette's "Opener rules" editor, then "o" on x.txt runs it.
e2e_keys ctrl+p
e2e_type "opener rules"
e2e_keys Return
e2e_type "t;txt;touch {}.opened"
shot opener-rules-typed
e2e_keys Return
e2e_wait grep -q 'touch {}.opened' Data/yazi/yazi.toml || fail "the rule is not in yazi.toml"
shot opener-rules
e2e_keys Escape
e2e_keys j j
e2e_keys o
e2e_wait test -f "$work/x.txt.opened" || fail "\"o\" on x.txt did not run the rule"

# "Open with..." lists the rule first, then the system default; Enter runs the rule again.
rm -f "$work/x.txt.opened"
e2e_keys ctrl+p
e2e_type "open with"
e2e_keys Return
e2e_wait e2e_shown pick-list || fail "\"Open with...\" showed no picker"
shot open-with
e2e_keys Return
e2e_wait test -f "$work/x.txt.opened" || fail "the picker's first row did not run the rule"
e2e_keys ctrl+shift+r
e2e_wait_said "config reloaded - 1 opener" || fail "no \"config reloaded - 1 opener\""

[[ $failures -eq 0 ]] || exit 1
echo "e2e palette and shell: passed"
