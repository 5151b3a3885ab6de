#!/usr/bin/env bash
# The go-to card, the spotter, the keymap, bulk rename and bulk create in the running program:
# "g" shows the card at the bottom and "h" goes home and hides it; Ctrl+Shift+O, part of a
# sub-folder's name and Enter move the pane there; the palette's "Keymap", scope "Yazi" and
# "copy" list the copy row; a selected folder and three files, the palette's "Bulk rename", a template and
# Enter rename them as previewed; Shift+A, "docs/", Shift+Enter, "a.txt" and Enter make the folder
# and the file. Navigation is read from the app log, shown elements from the geometry dump.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../../scripts/e2e"
trap e2e_cleanup EXIT

e2e_start "$1"
cd "$E2E_APP_DIR"
# How often the pane went to this folder (written with or without its trailing "/").
navs() {
    e2e_app_log | tr -d '\r' | sed -n 's/.*\[nav\] to=//p' | sed 's:/*$::' | grep -cxF "${1%/}" || true
}
navved() { [[ "$(navs "$1")" -ge "${2:-1}" ]]; }

work="$E2E_DIR/work"
mkdir -p "$work/zebra_nest/inner"
for name in a.txt b.txt c.txt; do echo "$name" >"$work/$name"; done
# Folders come first: the selection is zebra_nest, a.txt, b.txt, c.txt.
./tovimar --emit cd "$work" || fail "--emit cd exited with $?"
e2e_wait navved "$work" || fail "the pane did not open $work: $(e2e_app_log | grep -F '[nav]' | tail -n 3)"
xdotool windowactivate --sync "$E2E_WINDOW" 2>/dev/null || true

# The go-to card: shown at the bottom of the window while "g" waits, gone after "h".
e2e_keys g
e2e_wait e2e_shown whichkey-panel || fail "\"g\" showed no which-key card"
read -r _ card_y _ card_h <<<"$(e2e_geometry whichkey-panel)"
read -r _ win_y _ win_h <<<"$(e2e_geometry whichkey-layer)"
[[ $((win_y + win_h - card_y - card_h)) -eq 40 ]] ||
    fail "the card is not 40 px above the bottom: card $card_y+$card_h, layer $win_y+$win_h"
shot which-key
e2e_keys h
e2e_wait navved "$HOME" || fail "\"g h\" did not go home"
e2e_wait e2e_not_shown whichkey-panel || fail "the which-key card stayed after \"h\""
before="$(navs "$work")"
./tovimar --emit cd "$work" || fail "--emit cd exited with $?"
e2e_wait navved "$work" $((before + 1)) || fail "the pane did not return to $work"

# The spotter: part of a sub-folder's name, Enter moves the pane there.
e2e_keys ctrl+shift+o
e2e_wait e2e_shown spotter-panel || fail "Ctrl+Shift+O showed no spotter"
e2e_type "zebra"
e2e_wait e2e_shown spotter-item-0 || fail "the spotter lists nothing for \"zebra\""
shot spotter
e2e_keys Return
e2e_wait navved "$work/zebra_nest" || fail "Enter in the spotter did not open zebra_nest"
e2e_wait e2e_not_shown spotter-panel || fail "the spotter stayed open"
before="$(navs "$work")"
e2e_keys h
e2e_wait navved "$work" $((before + 1)) || fail "\"h\" did not return to $work"

# The keymap: scope Yazi and "copy" leave the one Copy row.
e2e_keys ctrl+p
e2e_type "keymap"
e2e_keys Return
e2e_wait e2e_shown keymap-panel || fail "the palette's Keymap showed no keymap"
e2e_click seg-keymap-scope-2 || fail "no Yazi scope"
e2e_type "copy"
e2e_wait e2e_shown keymap-row-0 || fail "\"copy\" lists no row"
e2e_wait e2e_not_shown keymap-row-1 || fail "\"copy\" in scope Yazi lists more than the Copy row"
shot keymap
e2e_keys Escape
e2e_wait e2e_not_shown keymap-panel || fail "Esc left the keymap open"

# Bulk rename: the folder and the three files, a template, Enter.
e2e_keys ctrl+a
e2e_keys ctrl+p
e2e_type "bulk rename"
e2e_keys Return
e2e_wait e2e_shown bulk-rename-panel || fail "the palette's Bulk rename showed nothing"
# The template opens selected, so typing replaces it.
e2e_type "n{i}.{ext}"
e2e_wait e2e_shown bulk-row-3 || fail "the preview lacks the fourth row"
shot bulk-rename
e2e_keys Return
e2e_wait test -f "$work/n4.txt" || fail "bulk rename made no n4.txt: $(ls "$work")"
[[ -d "$work/n1." && -f "$work/n2.txt" && -f "$work/n3.txt" && ! -e "$work/a.txt" ]] ||
    fail "bulk rename did not rename as previewed: $(ls "$work")"

# Bulk create: a folder line, Shift+Enter, a file line, Enter.
e2e_keys Escape
e2e_keys shift+a
e2e_wait e2e_shown bulk-create-panel || fail "Shift+A showed no bulk create"
e2e_type "docs/"
e2e_keys shift+Return
e2e_type "a.txt"
e2e_wait e2e_shown bulk-create-row-1 || fail "the preview lacks a second row"
shot bulk-create
e2e_keys Return
e2e_wait test -d "$work/docs" || fail "bulk create made no folder docs: $(ls "$work")"
[[ -f "$work/a.txt" ]] || fail "bulk create made no file a.txt: $(ls "$work")"

[[ $failures -eq 0 ]] || exit 1
echo "e2e key overlays: passed"
