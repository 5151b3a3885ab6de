#!/usr/bin/env bash
# The mascot in the running program, with "pim_companion", "pim_relay" and "pim_countdown" on:
# the bird sits on the status bar's home slot; Delete on a file makes it fly to the pane's path bar
# and speak the result with an Undo button that brings the file back; Escape dismisses a bubble;
# sixteen quick clicks make it leave, and the settings then hold "pim_companion" false and
# "pim_huffed" true; the Appearance page's "Show the pim" switch brings it back with its truce.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../../scripts/e2e"
root="$(mktemp -d "${TMPDIR:-/tmp}/tovimar-mascot-XXXXXX")"
trap 'e2e_cleanup; rm -rf "$root"' EXIT
work="$root/work"
mkdir -p "$work"
echo a >"$work/a.txt"
echo b >"$work/b.txt"

e2e_before_start() {
    mkdir -p "$E2E_APP_DIR/Data"
    printf '{"delete_ask_first": false, "pim_companion": true, "pim_relay": true, "pim_countdown": true}' \
        >"$E2E_APP_DIR/Data/app-settings.json"
}
centre_x() { local x y w h; read -r x y w h <<<"$(e2e_geometry "$1")"; echo $((x + w / 2)); }
bottom() { local x y w h; read -r x y w h <<<"$(e2e_geometry "$1")"; echo $((y + h)); }
# The bird's feet (the middle of its box's bottom) lie within 3 px of the element's perch point.
perched_on() {
    e2e_shown pimbox || return 1
    local dx dy
    dx=$(($(centre_x pimbox) - $(centre_x "$1")))
    dy=$(($(bottom pimbox) - $(bottom "$1")))
    [[ ${dx#-} -le 3 && ${dy#-} -le 3 ]]
}
# The bird has not moved for half a second.
settled() { e2e_settled pimbox; }
settings_hold() { tr -d ' \n' <"$E2E_APP_DIR/Data/app-settings.json" | grep -qF -- "$1"; }

exe="$(realpath "$1")"
e2e_start "$exe"
cd "$E2E_APP_DIR"
xdotool windowactivate --sync "$E2E_WINDOW" 2>/dev/null || true

e2e_wait e2e_shown pimbox || fail "no mascot on screen"
e2e_wait perched_on pim-home-slot || fail "the mascot is not on the home slot: $(e2e_geometry pimbox) / $(e2e_geometry pim-home-slot)"
read -r _ _ bw bh <<<"$(e2e_geometry pimbox)"
[[ "$bw" -eq 46 && "$bh" -eq 29 ]] || fail "the sprite box is ${bw}x$bh"
shot perched

./tovimar --emit cd "$work" || fail "--emit cd exited with $?"
e2e_wait e2e_logged "[status] 2 items" || fail "the pane never listed the folder"
read -r x y w h <<<"$(e2e_geometry files-mid-left)"
xdotool mousemove "$((x + 60))" "$((y + 28 + 26 + 13))" click 1
e2e_wait e2e_logged "[status] 2 items · Selected 1 ·" || fail "the click selected no row"
e2e_keys Delete
sleep 0.35  # times the picture of the mascot in flight; it checks nothing
shot_now flight
e2e_wait perched_on path-bar-mid-left || fail "the mascot did not fly to the pane's path bar: $(e2e_geometry pimbox)"
e2e_wait e2e_shown pimb-undo || fail "the bubble shows no Undo"
e2e_shown pim-bub || fail "no bubble"
e2e_shown toast-stack && fail "a toast card was raised although the mascot speaks"
remaining() { ls "$work" | wc -l; }
[[ "$(remaining)" -eq 1 ]] || fail "Delete left $(remaining) files"
shot bubble
e2e_click pimb-undo
both_back() { [[ -f "$work/a.txt" && -f "$work/b.txt" ]]; }
e2e_wait both_back || fail "the bubble's Undo did not bring the file back"

# Undo's own report is spoken too; Escape dismisses it.
e2e_wait e2e_shown pim-bub || fail "the undo raised no bubble"
xdotool mousemove 5 500
e2e_keys Escape
e2e_wait e2e_not_shown pim-bub || fail "Escape left the bubble open"

e2e_wait perched_on pim-home-slot || fail "the mascot did not fly home: $(e2e_geometry pimbox)"
e2e_wait settled || true
read -r x y w h <<<"$(e2e_geometry pim-hit)"
xdotool mousemove "$((x + w / 2))" "$((y + h / 2))"
shot before-clicks
xdotool click --repeat 16 --delay 120 1
sleep 0.2  # times the picture of the mascot leaving; it checks nothing
shot_now leaving
e2e_wait settings_hold '"pim_huffed":true' || fail "sixteen clicks did not save pim_huffed"
settings_hold '"pim_companion":false' || fail "sixteen clicks left pim_companion on"
e2e_wait e2e_not_shown pimbox || fail "the mascot did not leave"

e2e_click settings || fail "no settings button"
e2e_wait e2e_shown settings-float || fail "settings did not open"
sleep 0.5  # the scrim ignores presses for 400 ms after opening
e2e_click settings-nav-0
e2e_reveal sw-pim-companion settings-body || fail "the pim switch cannot be scrolled to"
shot settings-page
e2e_click sw-pim-companion || fail "the Appearance page has no pim switch"
e2e_wait settings_hold '"pim_companion":true' || fail "the switch did not save pim_companion"
e2e_keys Escape
e2e_wait perched_on pim-home-slot || fail "the switch did not bring the mascot home: $(e2e_geometry pimbox)"
e2e_wait e2e_shown pim-bub || fail "it came back without its truce line"
shot truce

e2e_stop
[[ "$failures" -eq 0 ]] || exit 1
echo "mascot: all checks passed"
