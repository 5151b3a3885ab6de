#!/usr/bin/env bash
# Copy, cut and paste with real keys and a real X clipboard: Ctrl+C in one pane and Ctrl+V in the
# other copies; xclip reads our list as a GNOME "copy"; Ctrl+V again opens the conflict dialog and
# Apply keeps both ("notes - Copy.txt"); Ctrl+X then Ctrl+V moves; a list put on the clipboard by
# xclip as GNOME "cut" is moved by Ctrl+V; a row dragged onto the other pane is copied (the
# default setting), with Ctrl too; Ctrl+Shift+C and its sister keys copy the path forms; y and p copy; F1 opens the
# guide; an entry copied in a ZIP pane is extracted by the paste.
# Screenshots go to $E2E_SHOTS when it is set.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../../scripts/e2e"
root="$(mktemp -d "${TMPDIR:-/tmp}/tovimar-paste-XXXXXX")"
trap 'e2e_cleanup; rm -rf "$root"' EXIT
shot() { if [[ -n "${E2E_SHOTS:-}" ]]; then mkdir -p "$E2E_SHOTS" && e2e_shot "$E2E_SHOTS/$1"; fi; }
src="$root/src"
dst="$root/dst"
mkdir -p "$src" "$dst"
echo notes >"$src/notes.txt"
echo plan >"$src/plan.txt"
echo old >"$src/old.txt"
echo c >"$src/drag-copy.txt"
echo m >"$src/drag-plain.txt"

# Two panes: the left on src (active), the right on dst.
e2e_before_start() { e2e_two_panes "$src" "$dst"; }
left_pane() { e2e_click_at 0.3 0.85; }
right_pane() { e2e_click_at 0.8 0.85; }
clipboard() { xclip -o -selection clipboard "$@" 2>/dev/null || true; }

e2e_start "$1" "$src/notes.txt"
e2e_wait e2e_logged "[status] " || fail "the pane never listed src"
e2e_keys ctrl+c
e2e_wait_said "Copied 1 item staged (system clipboard)" || fail "Ctrl+C staged nothing"
[[ "$(xclip -o -selection clipboard -t x-special/gnome-copied-files 2>/dev/null)" == \
    "copy"$'\n'"file://$src/notes.txt" ]] || fail "xclip reads no GNOME copy list"
[[ "$(xclip -o -selection clipboard -t text/uri-list 2>/dev/null | tr -d '\r')" == \
    "file://$src/notes.txt" ]] || fail "xclip reads no uri-list"
right_pane
e2e_keys ctrl+v
e2e_wait test -f "$dst/notes.txt" || fail "Ctrl+V copied nothing into dst"
e2e_wait_said "copy finished 1 item" || fail "no \"copy finished 1 item\""
[[ -f "$src/notes.txt" ]] || fail "the copy took the source away"

# The same paste again clashes: the dialog opens, Apply keeps both.
e2e_keys ctrl+v
e2e_wait_said "paste conflict: choose Skip / Overwrite / Rename" || fail "no conflict status"
shot conflict-dialog.png
# Applies the dialog: its primary button is the lowest, rightmost block of one colour 50–200 px
# wide and at least 5 rows high inside the centred 640 px dialog (screenshots have no ids).
apply_dialog() {
    local shot="$root/apply.rgb" geometry
    eval "$(xdotool getwindowgeometry --shell "$E2E_WINDOW")"
    import -window "$E2E_WINDOW" -depth 8 "rgb:$shot"
    geometry="$(python3 - "$shot" "$WIDTH" "$HEIGHT" <<'PY'
import sys
path, width, height = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
data = open(path, "rb").read()
runs = {}
for y in range(height // 3, height):
    row = data[y * width * 3:(y + 1) * width * 3]
    x = 0
    while x < width:
        colour = row[x * 3:x * 3 + 3]
        end = x
        while end < width and row[end * 3:end * 3 + 3] == colour:
            end += 1
        if 50 <= end - x <= 200:
            runs.setdefault((x, end, colour), []).append(y)
        x = end
left, right = width // 2 - 320, width // 2 + 320
blocks = [(max(ys), x0, x1, min(ys)) for (x0, x1, _), ys in runs.items()
          if len(ys) >= 5 and max(ys) - min(ys) < 60 and left <= x0 and x1 <= right]
bottom, x0, x1, top = max(blocks, key=lambda b: (b[0], b[2]))
print((x0 + x1) // 2, (top + bottom) // 2)
PY
)" || return 1
    xdotool mousemove --window "$E2E_WINDOW" $geometry click 1
}

apply_dialog || fail "no apply button found"
e2e_wait test -f "$dst/notes - Copy.txt" || fail "Apply did not keep both: $(ls "$dst")"

# Cut and paste moves.
left_pane
e2e_keys Down ctrl+x
e2e_wait_said "Cut 1 item staged (system clipboard)" || fail "Ctrl+X staged nothing"
right_pane
e2e_keys ctrl+v
e2e_wait_said "move finished 1 item" || fail "no \"move finished 1 item\""
[[ -f "$dst/old.txt" && ! -e "$src/old.txt" ]] || fail "Ctrl+X, Ctrl+V did not move old.txt"

# Another program's GNOME "cut" is a move too.
printf 'cut\nfile://%s/plan.txt' "$src" | xclip -selection clipboard -t x-special/gnome-copied-files
gnome_cut_offered() { [[ "$(clipboard -t x-special/gnome-copied-files)" == cut* ]]; }
e2e_wait gnome_cut_offered || fail "xclip offered no GNOME cut"
e2e_keys ctrl+v
e2e_wait test -f "$dst/plan.txt" || fail "the GNOME cut was not pasted"
e2e_wait test '!' -e "$src/plan.txt" || fail "the GNOME cut was copied, not moved"

# A row dragged onto the other pane is copied, as the setting is at first; Ctrl held at the
# release copies too. The rows of the left pane: drag-copy.txt, drag-plain.txt, notes.txt (the list starts below the toolbar and the ".."
# row).
drag_row() {
    local row="$1" ctrl="$2"
    eval "$(xdotool getwindowgeometry --shell "$E2E_WINDOW")"
    local x=$((X + WIDTH * 22 / 100)) y=$((Y + 40 + HEIGHT * 167 / 1000 + row * 26))
    xdotool mousemove --sync "$x" "$y" mousedown 1
    for step in 1 2 3 4 5 6; do
        xdotool mousemove --sync $((x + step * WIDTH * 9 / 100)) $((y + step * 40))
        sleep 0.05  # paces the drag: each step reaches the window as a move
    done
    [[ "$ctrl" == ctrl ]] && xdotool keydown ctrl
    xdotool mouseup 1
    if [[ "$ctrl" == ctrl ]]; then xdotool keyup ctrl; fi
}
drag_row 0 ctrl
e2e_wait test -f "$dst/drag-copy.txt" || fail "a drag with Ctrl copied nothing"
[[ -f "$src/drag-copy.txt" ]] || fail "a drag with Ctrl took the source away"
drag_row 1 plain
e2e_wait test -f "$dst/drag-plain.txt" || fail "a drag copied nothing"
[[ -f "$src/drag-plain.txt" ]] || fail "a drag took the source away though the setting copies"

# Ctrl+Shift+C copies the cursor item's full path and says so.
left_pane
printf '' | xclip -selection clipboard
e2e_keys Down ctrl+shift+c
path_copied() { [[ "$(clipboard)" == "$src/"* ]]; }
e2e_wait path_copied || fail "Ctrl+Shift+C put \"$(clipboard)\" on the clipboard"
copied="$(clipboard)"
e2e_wait_said "copied full path: $copied" || fail "no \"copied full path\" status"
# The other path forms of the same item, each by its key.
for form in "ctrl+shift+alt+c|parent dir: $src" "ctrl+shift+n|file name: ${copied##*/}" \
    "ctrl+shift+u|file URL: file://$copied"; do
    e2e_keys "${form%%|*}"
    e2e_wait_said "copied ${form#*|}" || fail "${form%%|*} did not say \"copied ${form#*|}\""
done

# A second start, its desktop opener a stand-in that notes the address it was given: F1 opens
# the user guide; y and p copy the revealed pack.zip; in the ZIP pane Enter opens, Ctrl+C stages
# its entry and Ctrl+V in the other pane extracts it there.
e2e_cleanup
python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1], "w").writestr("inside.txt", "zipped")' \
    "$src/pack.zip"
mkdir -p "$root/bin"
printf '#!/bin/sh\necho "$1" >>"%s/opened"\n' "$root" >"$root/bin/xdg-open"
chmod +x "$root/bin/xdg-open"
E2E_APP_PATH="$root/bin:$PATH" e2e_start "$1" "$src/pack.zip"
e2e_wait e2e_logged "[status] " || fail "the pane never listed src again"
e2e_keys F1
e2e_wait grep -q "^https://tovimar.app/guide?lang=en$" "$root/opened" ||
    fail "F1 opened: $(cat "$root/opened" 2>&1)"
e2e_keys y
e2e_wait_said "Copied 1 item staged (system clipboard)" || fail "y staged nothing"
right_pane
e2e_keys p
e2e_wait test -f "$dst/pack.zip" || fail "p pasted nothing"
left_pane
e2e_keys Return
e2e_wait e2e_logged "[status] 1 item" || fail "Enter did not list the ZIP: $(e2e_app_log | grep -F '[status]' | tail -n 2)"
e2e_keys Down ctrl+c
e2e_wait_said "staged 1 archive entry (paste in a local pane to extract)" ||
    fail "Ctrl+C in the archive staged nothing"
right_pane
e2e_keys ctrl+v
e2e_wait_said "extracted 1 file" || fail "no \"extracted 1 file\""
[[ "$(cat "$dst/inside.txt" 2>/dev/null)" == zipped ]] || fail "the entry did not land in dst"

exit "$failures"
