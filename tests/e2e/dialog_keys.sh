#!/usr/bin/env bash
# Dialogs own the keyboard in the running program. A file pasted onto its own name opens the
# conflict dialog; typing "spaces renamed.txt" into it renames nothing, and Enter runs its
# focused default, "Keep both". The settings window takes "2" and Ctrl+A without switching the
# tab or selecting behind it. Bulk create makes "a/b.txt" and, after Shift+Enter, "c/", and
# nothing else happens. The conflict dialog is shot in the dark and the light theme
# (TOVIMAR_E2E_SHOTS).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../../scripts/e2e"
root="$(mktemp -d "${TMPDIR:-/tmp}/tovimar-dialog-keys-XXXXXX")"
trap 'e2e_cleanup; rm -rf "$root"' EXIT
work="$root/work"
mkdir -p "$work"
for name in alpha.txt beta.txt zebra_unique.txt; do echo "$name" >"$work/$name"; done

listing() { (cd "$work" && find . -mindepth 1 | LC_ALL=C sort | tr '\n' ' '); }
listing_is() { [[ "$(listing)" == "$1" ]]; }
tab_count_is() {
    [[ "$(python3 -c 'import json,sys; print(len(json.load(open(sys.argv[1]))["tabs"]))' \
        "$E2E_APP_DIR/Data/session.json" 2>/dev/null)" == "$1" ]]
}
appearance=dark
e2e_before_start() {
    mkdir -p "$E2E_APP_DIR/Data"
    printf '{"language": "en", "appearance": "%s"}' "$appearance" \
        >"$E2E_APP_DIR/Data/app-settings.json"
}

# Copies zebra_unique.txt and pastes it into its own folder: the conflict dialog opens.
open_conflict() {
    e2e_keys ctrl+c
    e2e_wait_said "Copied 1 item staged (system clipboard)" || fail "Ctrl+C staged nothing"
    e2e_keys ctrl+v
    e2e_wait e2e_shown conflict-apply || { fail "no conflict dialog"; return 1; }
}

e2e_start "$1" "$work/zebra_unique.txt"
xdotool windowactivate --sync "$E2E_WINDOW" 2>/dev/null || true
open_conflict
shot conflict-dark
before="$(listing)"
xdotool type --delay 60 "spaces renamed.txt"
e2e_wait e2e_shown conflict-apply || fail "typing closed the conflict dialog"
[[ "$(listing)" == "$before" ]] || fail "typing into the dialog changed the folder: $(listing)"
e2e_keys Return
e2e_wait listing_is "./alpha.txt ./beta.txt ./zebra_unique - Copy.txt ./zebra_unique.txt " ||
    fail "Enter did not keep both alone: $(listing)"
e2e_wait e2e_not_shown conflict-overlay || fail "the conflict dialog stayed after Enter"

# Settings: "2" and Ctrl+A go to it, not to the tabs and files behind.
e2e_keys ctrl+t
e2e_wait tab_count_is 2 || fail "Ctrl+T made no second tab"
e2e_keys 1
e2e_wait_said "switched to tab 1" || fail "\"1\" did not switch back to the first tab"
switched_to_two="$(e2e_said "switched to tab 2")"
e2e_click settings || fail "no settings button"
e2e_wait e2e_shown settings-float || fail "settings did not open"
e2e_keys 2 ctrl+a Delete
e2e_keys Escape
e2e_wait e2e_not_shown settings-overlay || fail "Esc did not close the settings window"
[[ "$(e2e_said "switched to tab 2")" == "$switched_to_two" ]] ||
    fail "\"2\" in the settings window switched the tab behind it"
e2e_not_shown status-selection || fail "Ctrl+A in the settings window selected files behind it"
[[ "$(listing)" == "./alpha.txt ./beta.txt ./zebra_unique - Copy.txt ./zebra_unique.txt " ]] ||
    fail "keys in the settings window changed the folder: $(listing)"

# Bulk create: Shift+Enter breaks the line, Enter creates both and nothing else.
e2e_keys shift+a
e2e_wait e2e_shown bulk-create-ok || fail "Shift+A opened no bulk create dialog"
e2e_shown bulk-create-key-line || fail "the bulk create footer shows no new-line key"
xdotool type --delay 60 "a/b.txt"
e2e_keys shift+Return
xdotool type --delay 60 "c/"
e2e_keys Return
e2e_wait test -f "$work/a/b.txt" || fail "bulk create made no a/b.txt: $(listing)"
e2e_wait test -d "$work/c" || fail "bulk create made no folder c: $(listing)"
e2e_wait e2e_not_shown bulk-create-overlay || fail "the bulk create dialog stayed"
[[ "$(listing)" == "./a ./a/b.txt ./alpha.txt ./beta.txt ./c ./zebra_unique - Copy.txt ./zebra_unique.txt " ]] ||
    fail "bulk create did more than make a/b.txt and c/: $(listing)"
e2e_cleanup

# The same dialog in the light theme, for its look.
appearance=light
rm -f "$work/zebra_unique - Copy.txt"
e2e_start "$1" "$work/zebra_unique.txt"
xdotool windowactivate --sync "$E2E_WINDOW" 2>/dev/null || true
open_conflict
shot conflict-light
e2e_keys Escape
e2e_wait e2e_not_shown conflict-overlay || fail "Esc did not cancel the conflict dialog"
[[ ! -e "$work/zebra_unique - Copy.txt" ]] || fail "Esc pasted"

[[ $failures -eq 0 ]] || exit 1
echo "e2e dialog_keys: passed"
