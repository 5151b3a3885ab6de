#!/usr/bin/env bash
# The status bar, the Activity popover, the toasts and the bottom dock in the running program:
# a folder of three files shows "3 items", two selected "Selected 2 · …"; Delete (without asking
# first) raises a toast with Undo at the bottom right, whose Undo brings the files back;
# Ctrl+Shift+T opens Activity, whose History tab lists the operation under "Today";
# "toggle-left" and "toggle-right" close and open their docks, "toggle-bottom" shows the 220 px
# bottom dock with its Log tab; a chooser start shows its banner and "chooser-cancel-banner" ends
# it writing nothing.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../../scripts/e2e"
root="$(mktemp -d "${TMPDIR:-/tmp}/tovimar-status-XXXXXX")"
trap 'e2e_cleanup; rm -rf "$root"' EXIT
work="$root/work"
mkdir -p "$work"
head -c 1024 /dev/zero >"$work/a.bin"
head -c 2048 /dev/zero >"$work/b.bin"
echo c >"$work/c.txt"

# The first shown element whose id starts with $1.
first_id() { awk -F '\t' -v p="$1" 'index($1, p) == 1 { print $1; exit }' "$E2E_DIR/geometry"; }
shown_prefix() { [[ -n "$(first_id "$1")" ]]; }
both_back() { [[ -f "$work/a.bin" && -f "$work/b.bin" ]]; }
e2e_before_start() {
    mkdir -p "$E2E_APP_DIR/Data"
    printf '{"delete_ask_first": false}' >"$E2E_APP_DIR/Data/app-settings.json"
}
height_of() { local x y w h; read -r x y w h <<<"$(e2e_geometry "$1")"; echo "${h:-0}"; }

exe="$(realpath "$1")"
e2e_start "$exe"
cd "$E2E_APP_DIR"
xdotool windowactivate --sync "$E2E_WINDOW" 2>/dev/null || true
./tovimar --emit cd "$work" || fail "--emit cd exited with $?"
e2e_wait e2e_logged "[status] 3 items" || fail "the bar never said 3 items: $(e2e_app_log | grep -F '[status]')"

# The first row (below the 28 px header and the ".." row), then Shift+Down.
read -r x y w h <<<"$(e2e_geometry files-mid-left)"
xdotool mousemove "$((x + 60))" "$((y + 28 + 26 + 13))" click 1
e2e_wait e2e_logged "[status] 3 items · Selected 1 ·" ||
    fail "one selected: $(e2e_app_log | grep -F '[status]' | tail -n 2)"
e2e_keys shift+Down
e2e_wait e2e_logged "[status] 3 items · Selected 2 · 3.0 KB" ||
    fail "two selected: $(e2e_app_log | grep -F '[status]' | tail -n 2)"
shot status-bar

e2e_keys Delete
e2e_wait shown_prefix toast-undo- || fail "Delete raised no toast with Undo"
[[ ! -e "$work/a.bin" ]] || fail "Delete left a.bin"
eval "$(xdotool getwindowgeometry --shell "$E2E_WINDOW")"
e2e_wait e2e_settled toast-stack || fail "the toasts never came to rest"
read -r tx ty tw th <<<"$(e2e_geometry toast-stack)"
[[ $((X + WIDTH - tx - tw)) -eq 16 && $((Y + HEIGHT - ty - th)) -eq 44 ]] ||
    fail "the toasts sit at $tx,$ty ${tw}x$th in a window at $X,$Y ${WIDTH}x$HEIGHT"
shot toast
e2e_click "$(first_id toast-undo-)"
e2e_wait both_back || fail "the toast's Undo did not bring the files back"

e2e_keys ctrl+shift+t
e2e_wait e2e_shown activity-popover || fail "Ctrl+Shift+T opened no Activity popover"
e2e_wait e2e_settled activity-popover || fail "the Activity popover never came to rest"
e2e_click_until ac-tab-1 e2e_shown ac-day-0 || fail "the History tab has no Today header"
e2e_wait shown_prefix op-evt- || fail "the History tab lists no operation"
read -r hx hy hw hh <<<"$(e2e_geometry ac-day-0)"
read -r ox oy ow oh <<<"$(e2e_geometry "$(first_id op-evt-)")"
[[ "$oy" -gt "$hy" ]] || fail "the first operation stands above its day header"
shot popover
e2e_click ac-close
e2e_wait e2e_not_shown activity-popover || fail "ac-close left the popover open"

e2e_shown left-dock || fail "no left dock at start"
e2e_click toggle-left
e2e_wait e2e_not_shown left-dock || fail "toggle-left left the side dock open"
e2e_click toggle-left
e2e_wait e2e_shown left-dock || fail "toggle-left did not bring the side dock back"
e2e_not_shown preview-panel || fail "the preview dock open at start"
e2e_click toggle-right
e2e_wait e2e_shown preview-panel || fail "toggle-right did not open the preview dock"
e2e_click toggle-right
e2e_wait e2e_not_shown preview-panel || fail "toggle-right left the preview dock open"

e2e_not_shown bottom-dock || fail "a bottom dock before it was asked for"
e2e_click toggle-bottom
e2e_wait e2e_settled bottom-dock || fail "toggle-bottom opened nothing"
[[ "$(height_of bottom-dock)" -ge 200 && "$(height_of bottom-dock)" -le 222 ]] ||
    fail "the bottom dock is $(height_of bottom-dock) px high"
e2e_click bd-tab-2
e2e_wait shown_prefix bd-log- || fail "the Log tab lists nothing"
shot bottom-dock
e2e_click toggle-bottom
e2e_wait e2e_not_shown bottom-dock || fail "toggle-bottom left the bottom dock open"
e2e_cleanup

# A chooser start shows the banner; its Cancel ends the program writing nothing.
e2e_start "$exe" "--chooser-file=$root/out.txt"
e2e_wait e2e_shown chooser-banner || fail "no chooser banner"
shot chooser-banner
e2e_click chooser-cancel-banner
e2e_wait_ended "$E2E_APP_PID" || fail "chooser-cancel-banner did not end the program"
[[ ! -e "$root/out.txt" ]] || fail "chooser-cancel-banner wrote chooser output"

[[ $failures -eq 0 ]] || exit 1
echo "e2e status_activity: passed"
