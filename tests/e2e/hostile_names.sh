#!/usr/bin/env bash
# A file named `$(touch pwned).txt` under the run-command prompt: ":" with `cp "$0" copied.txt`
# and `; ` with `cat $@ > all.txt` copy the file by its exact name, and so does "o" with an opener
# rule written in yazi.toml as a TOML literal string; no "pwned" file appears anywhere a command
# could have run.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../../scripts/e2e"
trap e2e_cleanup EXIT

e2e_before_start() {
    mkdir -p "$E2E_APP_DIR/Data/yazi"
    cat >"$E2E_APP_DIR/Data/yazi/yazi.toml" <<'TOML'
[opener]
keep = [
  { run = 'cp "$0" "$0.opened"', for = "unix" },
]

[open]
rules = [
  { name = "*.txt", use = "keep" },
]
TOML
}
e2e_start "$1"
cd "$E2E_APP_DIR"
no_marker() { [[ ! -e "$work/pwned" && ! -e "$E2E_APP_DIR/pwned" && ! -e "$HOME/pwned" ]]; }

work="$E2E_DIR/work"
mkdir -p "$work"
echo hostile >"$work/\$(touch pwned).txt"
./tovimar --emit cd "$work" || fail "--emit cd exited with $?"
e2e_wait e2e_logged "[nav] to=$work" || fail "the pane did not go to $work"
e2e_wait e2e_logged "[status] 1 item" || fail "the pane does not list the one file: $(e2e_app_log | grep -F '[status]')"
xdotool windowactivate --sync "$E2E_WINDOW" 2>/dev/null || true

e2e_keys j
e2e_keys colon
e2e_type 'cp "$0" copied.txt'
shot hostile-prompt
e2e_keys Return
e2e_wait test -f "$work/copied.txt" || fail "\":\" cp \"\$0\" made no copied.txt"
e2e_wait_said "command finished" || fail "no \"command finished\""
[[ "$(cat "$work/copied.txt")" == hostile ]] || fail "copied.txt holds $(cat "$work/copied.txt")"
no_marker || fail "a name ran as a command: $(ls "$work")"

e2e_keys colon
e2e_type 'cat $@ > all.txt'
e2e_keys Return
e2e_wait test -s "$work/all.txt" || fail "\":\" cat \$@ made no all.txt: $(ls "$work")"
[[ "$(cat "$work/all.txt")" == hostile ]] || fail "all.txt holds $(cat "$work/all.txt")"
no_marker || fail "a name ran as a command: $(ls "$work")"

e2e_keys o
e2e_wait test -f "$work/\$(touch pwned).txt.opened" || fail "\"o\" with the literal-string rule made no copy: $(ls "$work")"
[[ "$(cat "$work/\$(touch pwned).txt.opened")" == hostile ]] || fail "the opened copy is not the file"
no_marker || fail "a name ran as a command: $(ls "$work")"

exit "$failures"
