#!/usr/bin/env bash
# System icons in the running program: the rows of a folder get the icon theme's icons by type
# (written to the icon cache in Data by the icon worker), and the Grid view (More ▸ Grid) asks for
# the large ones; the preview dock shows system thumbnails: a document's from the shared thumbnail
# cache other programs fill, a file of unknown kind its type's icon; Bold icons on the Appearance
# page redraw the settings window's close button at once and the row menu's icons after it.
# Screenshots go to $TOVIMAR_E2E_SHOTS when it is set.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../../scripts/e2e"
root="$(mktemp -d "${TMPDIR:-/tmp}/tovimar-icons-XXXXXX")"
trap 'e2e_cleanup; rm -rf "$root"' EXIT
work="$root/work"
mkdir -p "$work/docs" "$work/music"
echo notes >"$work/notes.txt"
printf '#!/bin/sh\necho hi\n' >"$work/run-me"
printf '<html></html>\n' >"$work/page.html"
printf '%%PDF-1.4\n' >"$work/paper.pdf"
printf 'PK\005\006%018d' 0 | head -c 22 >"$work/bundle.zip"
convert -size 8x8 xc:red "$work/photo.png" 2>/dev/null || printf 'x' >"$work/photo.png"
rows=8  # two folders and six files

e2e_before_start() {
    mkdir -p "$E2E_APP_DIR/Data"
    printf '{"active_tab":1,"next_tab_id":2,"tabs":[{"id":1,"title":"t","left_path":"%s/","right_path":"%s/"}]}' \
        "$work" "$work" >"$E2E_APP_DIR/Data/session.json"
}
icons_cached() { find "$E2E_APP_DIR/Data/cache/icons" -name '*.bmp' 2>/dev/null | wc -l; }
at_least_cached() { [[ "$(icons_cached)" -ge "$1" ]]; }

e2e_start "$1"
e2e_wait e2e_shown files-mid-left || fail "no left pane"
# Both panes show the folder: the same 16 px keys.
e2e_wait at_least_cached "$rows" || fail "only $(icons_cached) row icons reached the icon cache"
shot details-icons

e2e_click path-more-mid-left || fail "no More menu"
e2e_click path-view-2 || fail "the More menu has no Grid"
e2e_wait at_least_cached "$((rows * 2))" || fail "the Grid view asked for no large icons ($(icons_cached))"
shot grid-icons

# The left dock's folder tree asks the icon worker for the folders above this one, which no
# pane shows; the spotter's rows take theirs the same way.
before="$(icons_cached)"
e2e_click dock-tab-1 || fail "no Tree tab in the left dock"
e2e_wait e2e_shown left-nav-tree || fail "the Tree tab showed no folder tree"
e2e_wait at_least_cached "$((before + 1))" || fail "the folder tree asked for no system icons"
shot tree-icons
xdotool key ctrl+shift+o
e2e_wait e2e_shown spotter-item-0 || fail "Ctrl+Shift+O showed no spotter rows"
shot spotter-icons
xdotool key Escape

e2e_cleanup

# A shared-cache thumbnail (an orange square) for a document, as another program would leave it.
doc="$work/report.docx"
printf 'PK\005\006%018d' 0 | head -c 22 >"$doc"
touch -d @1700000000 "$doc"
shared_thumbnail() {
    local uri name
    uri="$(python3 -c 'import sys, urllib.parse; print("file://" + urllib.parse.quote(sys.argv[1], safe="/!$&'"'"'()*+,:=@"))' "$doc")"
    name="$(printf '%s' "$uri" | md5sum | cut -d' ' -f1)"
    mkdir -p "$XDG_CACHE_HOME/thumbnails/large"
    convert -size 256x256 xc:orange -set Thumb::URI "$uri" -set Thumb::MTime 1700000000 \
        "png:$XDG_CACHE_HOME/thumbnails/large/$name.png"
}
e2e_before_start() { shared_thumbnail; }
e2e_start "$1" "$doc"
e2e_click toggle-right || fail "no toggle-right button"
e2e_wait e2e_shown preview-thumb-meta-Office || fail "the document shows no system thumbnail"
shot preview-shared-thumbnail
centre_is_orange() {
    local x y w h
    read -r x y w h <<<"$(e2e_geometry preview-image)"
    e2e_shot "$root/check.png"
    colour="$(convert "$root/check.png" -crop "1x1+$((x + w / 2))+$((y + h / 2))" -format '%[hex:p{0,0}]' info:)"
    [[ "$colour" == FFA500* ]]
}
e2e_wait centre_is_orange || fail "the preview shows no shared-cache thumbnail (centre colour $colour)"
xdotool key j  # run-me: no extension, a kind without a preview
e2e_wait e2e_shown preview-thumb-meta-Other || fail "a file of unknown kind shows no thumbnail"
shot preview-type-icon

e2e_cleanup

# The icon style in the running program: Bold on the Appearance page redraws the settings
# window's close button at once, and the next row menu draws its entries thicker too.
# The ink of an element's left $2 px: how far its pixels lie from its top-left one (per 100,000).
ink() {
    local x y w h
    read -r x y w h <<<"$(e2e_geometry "$1")"
    e2e_shot "$root/ink.png"
    convert "$root/ink.png" -crop "${2:-$w}x${h}+${x}+${y}" +repage "$root/crop.png"
    local background
    background="$(convert "$root/crop.png" -format '%[pixel:p{0,0}]' info:)"
    convert "$root/crop.png" \( +clone -fill "$background" -colorize 100 \) -compose difference \
        -composite -colorspace gray -format '%[fx:int(mean*100000)]' info:
}
thicker() { (( $1 * 5 > $2 * 6 )); }  # at least 20 % more ink
# A right click right after the settings window closed was once lost on a loaded machine: it is
# tried again.
row_menu() {
    local x y w h attempt
    read -r x y w h <<<"$(e2e_geometry files-mid-left)"
    for attempt in 1 2 3; do
        xdotool mousemove --sync "$((x + 60))" "$((y + 28 + 26 + 26 * 2 + 13))" click 3
        E2E_WAIT_SECONDS=10 e2e_wait e2e_shown pane-row-menu && return 0
        xdotool key Escape
    done
    return 1
}
e2e_before_start() {
    mkdir -p "$E2E_APP_DIR/Data"
    printf '{"active_tab":1,"next_tab_id":2,"tabs":[{"id":1,"title":"t","left_path":"%s/","right_path":"%s/"}]}' \
        "$work" "$work" >"$E2E_APP_DIR/Data/session.json"
}
e2e_start "$1"
xdotool windowactivate --sync "$E2E_WINDOW" 2>/dev/null || true
e2e_wait e2e_shown files-mid-left || fail "no left pane"
row_menu || fail "a right click on a row opened no menu"
e2e_wait e2e_shown cut || fail "the row menu has no Cut"
menu_before="$(ink cut 28)"
shot menu-regular
xdotool key Escape
e2e_click settings || fail "no settings button"
e2e_wait e2e_shown settings-float || fail "settings did not open"
close_before="$(ink settings-float-close)"
sleep 0.5  # the scrim ignores presses for 400 ms after opening, which nothing on screen shows
e2e_click settings-nav-0
e2e_reveal tcard-edit-pure settings-body && e2e_click tcard-edit-pure || fail "no Edit link of Pure"
e2e_reveal seg-icon-stroke-2 settings-body && e2e_click seg-icon-stroke-2 ||
    fail "the token editor has no Bold stroke weight"
e2e_wait grep -q '"stroke": 2.25' "$E2E_APP_DIR/Data/app-settings.json" || fail "Bold was not stored"
close_thicker() { close_after="$(ink settings-float-close)" && thicker "$close_after" "$close_before"; }
e2e_wait close_thicker ||
    fail "the close button kept its old icon ($close_before before Bold, $close_after after)"
shot settings-bold
xdotool key Escape
e2e_wait eval '! e2e_shown settings-float' || fail "settings did not close"
row_menu || fail "no row menu after Bold"
e2e_wait e2e_shown cut || fail "the row menu after Bold has no Cut"
menu_thicker() { menu_after="$(ink cut 28)" && thicker "$menu_after" "$menu_before"; }
e2e_wait menu_thicker ||
    fail "the menu's Cut icon did not follow Bold ($menu_before before, $menu_after after)"
shot menu-bold
xdotool key Escape

[[ $failures -eq 0 ]] || exit 1
echo "e2e system_icons: passed"
