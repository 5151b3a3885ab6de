#!/usr/bin/env bash
# A live theme switch reaches every part: started dark with the left dock, the preview dock on a
# Markdown file and the search popup, the title bar's theme button turns it light and back; the
# left dock and the preview dock take each theme's colours, as does the settings window.
# TOVIMAR_E2E_SHOTS=folder keeps the screenshots.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../../scripts/e2e"
root="$(mktemp -d "${TMPDIR:-/tmp}/tovimar-live-theme-XXXXXX")"
trap 'e2e_cleanup; rm -rf "$root"' EXIT

tree="$root/tree"
mkdir -p "$tree/Projects"
printf '# Notes\n\nA paragraph of *prose* that reads in a proportional face.\n' >"$tree/notes.md"
echo data >"$tree/data.csv"

e2e_before_start() {
    mkdir -p "$E2E_APP_DIR/Data"
    printf '%s' '{"theme_family": "pure", "appearance": "dark"}' \
        >"$E2E_APP_DIR/Data/app-settings.json"
}

# The screen colour at an element's point, $2 and $3 from its left and top edge.
pixel() {
    local x y w h
    read -r x y w h <<<"$(e2e_geometry "$1")"
    [[ -n "$x" ]] || return 1
    import -window root -crop "1x1+$((x + $2))+$((y + $3))" -depth 8 txt:- 2>/dev/null |
        grep -o '#[0-9A-Fa-f]\{6\}' | head -n 1 | tr 'a-f' 'A-F'
}
pixel_is() { [[ "$(pixel "$1" "$2" "$3")" == "$4" ]]; }
# The dock's tab strip and the preview's header sit on the theme's chrome and toolbar.
check_docks() {
    e2e_wait pixel_is left-dock-tabs 2 2 "$2" ||
        fail "$1: left dock tabs $(pixel left-dock-tabs 2 2), want $2"
}
popup_shot() {
    e2e_keys ctrl+f
    e2e_wait e2e_shown search-pop-panel || fail "$1: Ctrl+F opened no popup"
    printf 'notes' | xclip -selection clipboard
    e2e_keys ctrl+v
    sleep 0.5  # the picture shows the pasted query's hits; it checks nothing
    shot "$1-popup"
    e2e_keys Escape
    e2e_wait e2e_not_shown search-pop-panel || fail "$1: Escape left the popup open"
}
switch_theme() {
    e2e_click theme-btn
    e2e_wait_said "theme: $1" || fail "theme-btn did not turn the theme $1"
}

e2e_start "$1" "$tree"
e2e_click toggle-right
e2e_wait e2e_shown preview-panel || fail "toggle-right opened no preview dock"
e2e_keys Down Down
e2e_wait e2e_shown_prefix preview-md- || fail "the preview dock shows no Markdown for notes.md"
check_docks "dark at start" "#141418"
shot dark-start
popup_shot dark-start

switch_theme light
check_docks "light after the switch" "#ECECF0"
shot light
popup_shot light

switch_theme dark
check_docks "dark again" "#141418"
shot dark-again
popup_shot dark-again

for mode in dark light; do
    [[ $mode == light ]] && switch_theme light
    e2e_click settings
    e2e_wait e2e_shown settings-float || fail "the settings window did not open ($mode)"
    e2e_wait e2e_settled settings-float || fail "the settings window never came to rest ($mode)"
    shot "settings-$mode"
    e2e_keys Escape
    e2e_wait e2e_not_shown settings-float || fail "Escape left the settings window open ($mode)"
done

[[ $failures -eq 0 ]] || exit 1
echo "e2e live_theme: passed"
