#!/usr/bin/env bash
# The theme family and mode stored in Data/app-settings.json draw the window from the start:
# "ocean" light paints the title bar in its toolbar colour and the status bar in its chrome;
# "theme-btn" turns it to ocean dark, which a restart keeps.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../../scripts/e2e"
trap e2e_cleanup EXIT

e2e_before_start() {
    mkdir -p "$E2E_APP_DIR/Data"
    printf '%s' '{"theme_family": "ocean", "appearance": "light"}' \
        >"$E2E_APP_DIR/Data/app-settings.json"
}

# The screen colour at an element's point: $2 and $3 are offsets from its left and top edge
# (negative: from its right and bottom edge).
pixel() {
    local x y w h px py
    read -r x y w h <<<"$(e2e_geometry "$1")"
    [[ -n "$x" ]] || return 1
    px=$(($2 < 0 ? x + w + $2 : x + $2))
    py=$(($3 < 0 ? y + h + $3 : y + $3))
    import -window root -crop "1x1+$px+$py" -depth 8 txt:- 2>/dev/null |
        grep -o '#[0-9A-Fa-f]\{6\}' | head -n 1 | tr 'a-f' 'A-F'
}
# Title bar (its empty drag area) and status bar show these colours.
colours_are() {
    [[ "$(pixel title-drag-spacer 4 4)" == "$1" && "$(pixel status-bar -3 -3)" == "$2" ]]
}
colours_are_saw() {
    echo "title bar $(pixel title-drag-spacer 4 4) (want $1), status bar $(pixel status-bar -3 -3) (want $2)"
}
check_colours() { e2e_wait colours_are "$2" "$3" || fail "$1"; }

e2e_start "$1"
cd "$E2E_APP_DIR"
check_colours "ocean light at start" "#EEF5FC" "#DCE8F5"
shot ocean-light

e2e_click theme-btn
e2e_wait_said "theme: dark" || fail "theme-btn said nothing"
check_colours "ocean dark after theme-btn" "#111E2D" "#08101A"
grep -q '"theme_family": "ocean"' Data/app-settings.json || fail "the family was not kept"
shot ocean-dark

kill "$E2E_APP_PID"
wait "$E2E_APP_PID" 2>/dev/null || true
# The restarted copy must not meet the first one's window on its way out.
e2e_wait e2e_no_window Tovimar || fail "the first window stayed after its program ended"
: >"$E2E_DIR/geometry"
(cd "$E2E_APP_DIR" && exec ./tovimar) >"$E2E_DIR/app-again.out" 2>&1 &
E2E_APP_PID=$!
E2E_WINDOW="$(e2e_find_window)"
[[ -n "$E2E_WINDOW" ]] || fail "no window after the restart: $(tail -n 5 "$E2E_DIR/app-again.out")"
check_colours "ocean dark after a restart" "#111E2D" "#08101A"

[[ $failures -eq 0 ]] || exit 1
echo "e2e theme: passed"
