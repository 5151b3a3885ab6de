#!/usr/bin/env bash
# A pane follows its folder without a key: after `--emit cd` a file created by another program
# is listed within 1.5 s (the auto refresh is recorded in the app log), and the status bar's
# folder group goes from "computing" to the size of the folder's files. The status bar's dock
# toggles open and close the preview and side docks and create the bottom dock. Twenty folder
# changes leave at most two watcher threads. Screenshots: $E2E_SHOTS (default /tmp) holds
# folder-watch.png and folder-watch-docks.png.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../../scripts/e2e"
trap e2e_cleanup EXIT
shots="${E2E_SHOTS:-/tmp}"

e2e_start "$1"
cd "$E2E_APP_DIR"

work="$E2E_DIR/watched"
mkdir -p "$work/sub"
head -c 1000 /dev/zero >"$work/one.bin"
head -c 2345 /dev/zero >"$work/sub/two.bin"
total=$(find "$work" -type f -printf '%s\n' | awk '{s += $1} END {print s}')

./tovimar --emit cd "$work" || fail "--emit cd exited with $?"
e2e_wait_logged "[nav] to=$work" || fail "the pane did not go to $work"
e2e_wait_logged "[folder] computing $work/" || fail "the folder group never said computing"
expected=$(python3 -c "
b = $total
for unit in ['B', 'KB', 'MB', 'GB', 'TB']:
    if b < 1024 or unit == 'TB':
        print(f'{b} B' if unit == 'B' else f'{b:.1f} {unit}'); break
    b /= 1024")
e2e_wait_logged "[folder] $expected $work/" || fail "the folder group never showed $expected: $(e2e_app_log | grep -F '[folder]')"

sleep 2  # past the first sight of the folder
created=$(date +%s.%N)
echo "made by another program" >"$work/appeared.txt"
e2e_wait_logged "[watch] refresh mid-left $work/" || fail "no refresh within 3 s: $(e2e_app_log | grep -F '[watch]')"
seen=$(date +%s.%N)
awk -v a="$created" -v b="$seen" 'BEGIN { exit !(b - a <= 1.5) }' ||
    fail "the refresh came $(awk -v a="$created" -v b="$seen" 'BEGIN { print b - a }') s after the file"
xdotool mousemove 5 5
e2e_shot "$shots/folder-watch.png"

# The dock toggles, clicked where the status bar draws them.
eval "$(xdotool getwindowgeometry --shell "$E2E_WINDOW")"
bar_y=$((Y + HEIGHT - 14))
click() { xdotool mousemove "$1" "$bar_y" click 1 mousemove 5 5; }
crop() { import -window root -crop "$1" "$2"; }
right_strip="200x300+$((X + WIDTH - 210))+$((Y + 200))"
# The dock's upper part: the drive sizes further down change while the test runs.
left_strip="150x100+$((X + 20))+$((Y + 200))"
bottom_strip="600x150+$((X + 400))+$((Y + HEIGHT - 200))"
toggle_left=$((X + 8 + 11))
toggle_right=$((X + WIDTH - 8 - 11))
toggle_bottom=$((toggle_right - 22 - 4))
differs() { [[ "$(compare -metric AE "$1" "$2" null: 2>&1 || true)" != "0" ]]; }
# Crops area $1 into $3 and compares it with $2: waited for, these follow the screen.
crop_differs() { crop "$1" "$3" && differs "$2" "$3"; }
crop_same() { crop "$1" "$3" && ! differs "$2" "$3"; }

crop "$right_strip" "$E2E_DIR/r0.png"
click "$toggle_right"
e2e_wait crop_differs "$right_strip" "$E2E_DIR/r0.png" "$E2E_DIR/r1.png" ||
    fail "toggle-right did not open the preview dock"
click "$toggle_right"
e2e_wait crop_same "$right_strip" "$E2E_DIR/r0.png" "$E2E_DIR/r2.png" ||
    fail "toggle-right did not close the preview dock"

crop "$left_strip" "$E2E_DIR/l0.png"
click "$toggle_left"
e2e_wait crop_differs "$left_strip" "$E2E_DIR/l0.png" "$E2E_DIR/l1.png" ||
    fail "toggle-left did not close the side dock"
click "$toggle_left"
e2e_wait crop_same "$left_strip" "$E2E_DIR/l0.png" "$E2E_DIR/l2.png" ||
    fail "toggle-left did not open the side dock again"

crop "$bottom_strip" "$E2E_DIR/b0.png"
click "$toggle_bottom"
e2e_wait crop_differs "$bottom_strip" "$E2E_DIR/b0.png" "$E2E_DIR/b1.png" ||
    fail "toggle-bottom did not create the bottom dock"
click "$toggle_right"
e2e_shot "$shots/folder-watch-docks.png"

# Twenty folder changes (back and forward through the history): the watchers left behind end
# without a change in their folders.
xdotool windowactivate --sync "$E2E_WINDOW" 2>/dev/null || true
for i in $(seq 20); do
    if ((i % 2)); then e2e_keys alt+Left; else e2e_keys alt+Right; fi
    sleep 0.3  # paced: each change is a folder the pane opens and watches
done
# At most the two slot panes' watchers, and the drop folder's watch of the instance bus.
watchers() { cat /proc/"$E2E_APP_PID"/task/*/comm 2>/dev/null | grep -cx 'tovimar-dir-wat' || true; }
few_watchers() { [[ "$(watchers)" -le 3 ]]; }
e2e_wait few_watchers || fail "$(watchers) watcher threads after 20 folder changes"
[[ "$(watchers)" -ge 2 ]] || fail "no watcher thread for the shown folder"

[[ $failures -eq 0 ]] || exit 1
echo "e2e folder watch: passed"
