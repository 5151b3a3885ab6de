#!/usr/bin/env bash
# The preview dock and quick look driven by the user's keys and buttons over sample files of every
# kind: the status bar's "toggle-right" opens the dock, whose header and body follow j and k; "]"
# turns a text page; the details resizer makes the table taller; "pv-act-ql" and ctrl-shift-p open
# a centred quick-look card that follows j and the arrows and closes on Esc; "pv-close" closes
# the dock.
# Screenshots go to $PREVIEW_SHOTS (default: a temp folder) for the developer to look at.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../../scripts/e2e"
export E2E_SCREEN=1600x1000x24
shots="${PREVIEW_SHOTS:-$(mktemp -d "${TMPDIR:-/tmp}/preview-shots-XXXXXX")}"
mkdir -p "$shots"
failed=0
fail() { echo "FAIL: $*"; failed=1; }

samples="$(mktemp -d "${TMPDIR:-/tmp}/preview-samples-XXXXXX")"
trap 'e2e_cleanup; rm -rf "$samples"' EXIT
all="$samples/all"
python3 "$here/../support/preview_fixtures" "$all" --video-seconds 8 >/dev/null
folder="$samples/items"
mkdir -p "$folder/sub"
touch "$folder/sub/inside.txt"
for name in clip.mp4 full-hd.png lines-161.txt notes.md sans.ttf stored.docx three-pages.pdf; do
    cp "$all/$name" "$folder/$name"
done
# Folders first, then by name: sub, clip.mp4, full-hd.png, lines-161.txt, notes.md, sans.ttf,
# stored.docx, three-pages.pdf.

e2e_start "$1" "$folder/clip.mp4"
eval "$(xdotool getwindowgeometry --shell "$E2E_WINDOW")"
e2e_wait e2e_shown files-mid-left || fail "no left pane"

shot() { e2e_shot "$shots/$1.png"; }
# Pixels that differ between two shots inside the window's right 320 px column (the dock).
dock_diff() {
    local geometry="320x$((HEIGHT - 60))+$((X + WIDTH - 320))+$((Y + 30))"
    compare -metric AE -crop "$geometry" "$shots/$1.png" "$shots/$2.png" null: 2>&1 || true
}
whole_diff() { compare -metric AE "$shots/$1.png" "$shots/$2.png" null: 2>&1 || true; }
# Takes shot $3 and compares it with shot $2 in the dock ($1 = dock) or the whole screen ($1 =
# whole): waited for, these follow the screen until it shows the change (or shows none).
shot_differs() { shot "$3"; [[ "$("$1_diff" "$2" "$3")" != 0 ]]; }
shot_same() { shot "$3"; [[ "$("$1_diff" "$2" "$3")" == 0 ]]; }
# A left click at window coordinates, then the pointer out of the way.
click_at() {
    xdotool mousemove $((X + $1)) $((Y + $2)) click 1
    sleep 0.3  # the press and release land before the pointer leaves the button
    xdotool mousemove 5 5
}
# Where the status bar, the dock header and the actions row draw their buttons.
toggle_right=($((WIDTH - 19)) $((HEIGHT - 14)))
pv_close=($((WIDTH - 18)) 98)
pv_act_ql=($((WIDTH - 85)) $((HEIGHT - 54)))
details_resizer_y=$((HEIGHT - 248))

shot start
click_at "${toggle_right[@]}"
e2e_wait shot_differs dock start video || fail "toggle-right did not open the preview dock"

previous=video
for step in png text md font docx pdf; do
    e2e_keys j
    e2e_wait shot_differs dock "$previous" "$step" || fail "the dock did not change for $step"
    previous="$step"
done
# Back to the picture; the details table, dragged 200 px taller, shows its size.
e2e_keys k k k k k
e2e_wait shot_same dock png png-again || fail "k k k k k did not bring back the picture"
# The drag is paced: the resizer follows each step.
xdotool mousemove $((X + WIDTH - 160)) $((Y + details_resizer_y)) mousedown 1
sleep 0.2
xdotool mousemove $((X + WIDTH - 160)) $((Y + details_resizer_y - 100))
sleep 0.2
xdotool mousemove $((X + WIDTH - 160)) $((Y + details_resizer_y - 200)) mouseup 1
xdotool mousemove 5 5
e2e_wait shot_differs dock png png-details || fail "the details resizer did not move"

e2e_keys j
e2e_wait shot_differs dock png-details text-again || fail "j did not leave the picture"
e2e_keys bracketright
e2e_wait_said "preview: next page/frame" || fail "] did not step the preview"
e2e_wait shot_differs dock text-again text-page-2 || fail "] did not turn the text page"

# Quick look from the dock's button, closed by its key.
click_at "${pv_act_ql[@]}"
e2e_wait_said "quick look - Esc closes" || fail "pv-act-ql did not open quick look"
e2e_wait shot_differs whole text-page-2 quick-look-button || fail "pv-act-ql showed no card"
e2e_keys ctrl+shift+p
e2e_wait_said "quick look closed" || fail "ctrl-shift-p did not close quick look"
e2e_wait shot_same dock text-page-2 quick-look-button-closed || fail "quick look stayed on screen"

# Quick look by its key: a centred card that follows j and the arrow keys to the last item,
# closed by Esc. (The go-to layer's "g" waits while quick look holds the keyboard.)
e2e_keys ctrl+shift+p
e2e_wait_said "quick look - Esc closes" 2 || fail "ctrl-shift-p did not open quick look"
e2e_wait shot_differs whole quick-look-button-closed quick-look || fail "ctrl-shift-p showed no card"
e2e_keys j
e2e_wait shot_differs whole quick-look quick-look-next || fail "quick look did not follow j"
e2e_keys Down Down Down
e2e_wait shot_differs whole quick-look-next quick-look-last || fail "quick look did not follow the arrows"
e2e_keys Escape
e2e_wait shot_differs whole quick-look-last closed || fail "Esc did not close quick look"

# The dock's own close button.
click_at "${pv_close[@]}"
e2e_wait shot_differs dock closed dock-closed || fail "pv-close did not close the dock"

echo "screenshots: $shots"
[[ $failed == 0 ]] || exit 1
echo "e2e preview panel: passed"
