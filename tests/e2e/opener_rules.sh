#!/usr/bin/env bash
# The opener rules dialog in the real program: each of its three fields takes a click and
# typing, in any order; the rule `*.txt → cp "$0" out/` added there is written to yazi.toml,
# and Enter on a .txt file runs it at once (the file appears in out/) and again after a
# restart. Screenshots of the dialog with all three fields filled (dark, then light after the
# restart) go to $TOVIMAR_E2E_SHOTS when it is set.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../../scripts/e2e"
trap e2e_cleanup EXIT

# The newest start's log says the pane listed work (out/ and a.txt).
listed() {
    local newest
    newest="$(ls -t "$E2E_APP_DIR"/Data/logs/monitor-*.log 2>/dev/null | head -n 1)"
    [[ -n "$newest" ]] && grep -qF "[status] 2 items" "$newest"
}

e2e_before_start() {
    work="$E2E_DIR/work"
    mkdir -p "$work/out" "$E2E_APP_DIR/Data"
    echo notes >"$work/a.txt"
    printf '{"active_tab":1,"next_tab_id":2,"tabs":[{"id":1,"title":"t","left_path":"%s/","right_path":"%s/"}]}' \
        "$work" "$work" >"$E2E_APP_DIR/Data/session.json"
    echo '{"appearance": "dark"}' >"$E2E_APP_DIR/Data/app-settings.json"
}

open_rules_dialog() {
    e2e_keys ctrl+p
    e2e_type "opener rules" 40
    e2e_keys Return
    e2e_wait e2e_settled opener-panel || fail "the palette's Opener rules opened no dialog"
}

# Clicks into each field, last first, and types its piece there.
fill_fields() {
    e2e_click opener-field-2 || fail "no command field"
    e2e_type 'cp "$0" out/' 40
    e2e_click opener-field-0 || fail "no name field"
    e2e_type "copy" 40
    e2e_click opener-field-1 || fail "no extensions field"
    e2e_type "*.txt" 40
}

# Enter on a.txt (the cursor starts on "..", then out/, then a.txt) copies it into out/.
enter_on_a_txt() {
    rm -f "$work/out/a.txt"
    e2e_keys j j Return
    e2e_wait test -f "$work/out/a.txt" || fail "$1: Enter on a.txt did not run the rule: $(ls "$work/out")"
}

e2e_start "$1"
work="$E2E_DIR/work"
e2e_wait listed || fail "the pane never listed work"

open_rules_dialog
fill_fields
shot opener-fields-dark
e2e_click opener-add
e2e_wait_said "added opener rule and wrote yazi.toml" || fail "the rule was not added"
yazi="$E2E_APP_DIR/Data/yazi/yazi.toml"
grep -qF 'run = "cp \"$0\" out/"' "$yazi" || fail "yazi.toml lacks the rule: $(cat "$yazi")"
e2e_wait e2e_shown opener-rule-0 || fail "the dialog does not list the new rule"
shot opener-rule-added-dark
e2e_keys Escape
e2e_wait_said "rule editor closed" || fail "Escape did not close the dialog"
enter_on_a_txt "at once"
e2e_wait_said "opened with opener [copy]" || fail "no \"opened with opener [copy]\""

# After a restart (light this time) the rule is read back from yazi.toml and still runs.
e2e_restart light || fail "the restart failed"
e2e_wait listed || fail "the pane never listed work after the restart"
enter_on_a_txt "after a restart"

open_rules_dialog
e2e_wait e2e_shown opener-rule-0 || fail "the restarted dialog does not list the rule"
fill_fields
shot opener-fields-light
e2e_keys Escape

[[ $failures -eq 0 ]] || exit 1
echo "e2e opener rules: passed"
