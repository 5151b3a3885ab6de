#!/usr/bin/env bash
# The Keys page and keymap.toml. A keymap.toml with a multi-line run, a user "s" and a key
# sequence: the sequence is listed as not bound on the page and once in the log. A row's pencil,
# with no file manager on the bus, closes the settings and shows keymap.toml under the cursor of
# a pane, saying "Edit bindings in keymap.toml"; without the file it says where the file would
# be. Screenshots (TOVIMAR_E2E_SHOTS): the Keys page dark and light.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../../scripts/e2e"
exe="$1"
trap 'e2e_cleanup' EXIT

last_copied() { e2e_app_log | grep -F '[op] #' | grep -F ' copied full path: ' | tail -n 1; }
cursor_is() {
    e2e_keys ctrl+shift+c
    [[ "$(last_copied)" == *" copied full path: $1 | "* ]]
}
press() { e2e_reveal "$1" settings-body && e2e_click "$1"; }
# Starts on the Keys page in `appearance`, with the keymap.toml `with_file` says.
start_keys() {
    local appearance="$1" with_file="$2"
    e2e_before_start() {
        mkdir -p "$E2E_APP_DIR/Data/yazi"
        printf '{\n  "appearance": "%s"\n}\n' "$appearance" >"$E2E_APP_DIR/Data/app-settings.json"
        [[ "$with_file" == yes ]] || return 0
        cat >"$E2E_APP_DIR/Data/yazi/keymap.toml" <<'TOML'
[mgr]
prepend_keymap = [
  { on = "<C-f>", run = '''
      search --via=fd
    ''', desc = "Search by name" },
  { on = "s", run = "search --via=rg", desc = "Search content" },
  { on = [ "g", "d" ], run = "cd ~/Downloads", desc = "Downloads" },
]
TOML
    }
    PIM_OPEN_SETTINGS=3 e2e_start "$exe"
    xdotool windowactivate --sync "$E2E_WINDOW" 2>/dev/null || true
    e2e_wait e2e_shown settings-page-keys || fail "the Keys page did not open"
    sleep 0.5  # the scrim ignores presses for 400 ms after opening, which nothing on screen shows
}

start_keys dark yes
keymap="$E2E_APP_DIR/Data/yazi/keymap.toml"
e2e_wait e2e_logged "keymap: 1 rows not bound: g d → cd ~/Downloads" ||
    fail "the log does not list the key sequence once: $(e2e_app_log | grep -F keymap: || true)"
e2e_reveal keys-unbound-row-0 settings-body || fail "the page does not list the row not bound"
shot keys-dark
press keyedit-Command-palette || fail "no edit button for Command palette"
e2e_wait_said "Edit bindings in keymap.toml" || fail "the edit button said nothing"
e2e_wait e2e_not_shown settings-page-keys || fail "the settings stayed over the panes"
e2e_wait cursor_is "$keymap" || fail "no pane shows keymap.toml under its cursor: $(last_copied)"
e2e_cleanup

start_keys light no
shot keys-light
press keys-keymap-file || fail "no key-map file button"
e2e_wait_said "keymap.toml does not exist yet: $E2E_APP_DIR/Data/yazi/keymap.toml" ||
    fail "the missing keymap.toml was not named"

[[ $failures -eq 0 ]] || exit 1
echo "e2e keymap reveal: passed"
