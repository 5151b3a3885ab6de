#!/usr/bin/env bash
# The Details header with real clicks: the Size title sorts the largest file first, a second click
# the smallest; dragging the separator right of Size widens that column and a double click on the
# separator gives it back its 88 px.
# Screenshots go to $TOVIMAR_E2E_SHOTS when it is set.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../../scripts/e2e"
root="$(mktemp -d "${TMPDIR:-/tmp}/tovimar-colhead-XXXXXX")"
trap 'e2e_cleanup; rm -rf "$root"' EXIT
shot() { if [[ -n "$shots" ]]; then mkdir -p "$shots" && e2e_shot "$shots/$1"; fi; }

work="$root/work"
mkdir -p "$work"
head -c 300000 /dev/zero >"$work/big.bin"
head -c 20000 /dev/zero >"$work/mid.bin"
echo s >"$work/aaa-small.txt"
e2e_start "$1" "$work"
e2e_wait e2e_shown_prefix path-bar- || fail "no path bar on screen"
pane="$(e2e_first_id path-bar-)"
pane="${pane#path-bar-}"

width_of() { local x y w h; read -r x y w h <<<"$(e2e_geometry "$1")"; echo "${w:-0}"; }
width_is() { [[ "$(width_of "$1")" == "$2" ]]; }
clipboard() { xclip -o -selection clipboard 2>/dev/null || true; }
clipboard_filled() { [[ -n "$(clipboard)" ]]; }
# The full path of the first row, through a click on it and Ctrl+Shift+C.
first_row() {
    printf '' | xclip -selection clipboard
    e2e_click "$pane-row-0"
    e2e_keys ctrl+shift+c
    E2E_WAIT_SECONDS=5 e2e_wait clipboard_filled || true
    clipboard
}
first_row_is() { [[ "$(first_row)" == "$work/$1" ]]; }

# ---- the Size title: largest first, then smallest first ----
e2e_wait width_is "$pane-col-size" 88 || fail "the Size column starts at $(width_of "$pane-col-size") px"
e2e_wait first_row_is aaa-small.txt || fail "by name the first row is $(first_row)"
e2e_click "$pane-col-size"
e2e_wait first_row_is big.bin || fail "after a click on Size the first row is $(first_row)"
shot size-largest-first.png
e2e_click "$pane-col-size"
e2e_wait first_row_is aaa-small.txt || fail "after a second click on Size the first row is $(first_row)"

# ---- the separator: a drag widens Size, a double click gives back 88 px ----
e2e_wait e2e_shown "$pane-sep-1" || fail "no separator right of Size"
read -r x y w h <<<"$(e2e_geometry "$pane-sep-1")"
sx=$((x + w / 2))
sy=$((y + h / 2))
xdotool mousemove "$sx" "$sy" mousedown 1
for step in 10 20 30 40 50 60; do
    xdotool mousemove "$((sx + step))" "$sy"
    sleep 0.05  # paces the drag: the header follows the pointer step by step
done
xdotool mouseup 1
e2e_wait width_is "$pane-col-size" 148 || fail "a 60 px drag made Size $(width_of "$pane-col-size") px wide"
shot size-widened.png
read -r x y w h <<<"$(e2e_geometry "$pane-sep-1")"
xdotool mousemove "$((x + w / 2))" "$((y + h / 2))" click --repeat 2 --delay 60 1
e2e_wait width_is "$pane-col-size" 88 || fail "a double click left Size $(width_of "$pane-col-size") px wide"
shot size-restored.png

if ((failures)); then
    echo "$failures check(s) failed; app output:"
    tail -n 20 "$E2E_DIR/app.out" || true
    exit 1
fi
echo "column header: all checks passed"
