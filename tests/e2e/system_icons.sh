#!/usr/bin/env bash
# System icons in the running program: the rows of a folder get the icon theme's icons by type
# (written to the icon cache in Data by the icon worker), and the Grid view (More ▸ Grid) asks for
# the large ones; the preview dock shows system thumbnails: a document's from the shared thumbnail
# cache other programs fill, a file of unknown kind its type's icon. Screenshots go to
# $TOVIMAR_E2E_SHOTS when it is set.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../../scripts/e2e"
root="$(mktemp -d "${TMPDIR:-/tmp}/tovimar-icons-XXXXXX")"
trap 'e2e_cleanup; rm -rf "$root"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
shots="${TOVIMAR_E2E_SHOTS:-}"
shot() { if [[ -n "$shots" ]]; then mkdir -p "$shots" && e2e_shot "$shots/$1.png"; fi; }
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
sleep 0.5  # the pane redraws on the next icon poll
shot details-icons

e2e_click path-more-mid-left || fail "no More menu"
e2e_click path-view-2 || fail "the More menu has no Grid"
e2e_wait at_least_cached "$((rows * 2))" || fail "the Grid view asked for no large icons ($(icons_cached))"
sleep 0.5
shot grid-icons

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
sleep 0.5
shot preview-shared-thumbnail
read -r x y w h <<<"$(e2e_geometry preview-image)"
e2e_shot "$root/check.png"
colour="$(convert "$root/check.png" -crop "1x1+$((x + w / 2))+$((y + h / 2))" -format '%[hex:p{0,0}]' info:)"
[[ "$colour" == FFA500* ]] || fail "the preview shows no shared-cache thumbnail (centre colour $colour)"
xdotool key j  # run-me: no extension, a kind without a preview
e2e_wait e2e_shown preview-thumb-meta-Other || fail "a file of unknown kind shows no thumbnail"
sleep 0.5
shot preview-type-icon

[[ $failures -eq 0 ]] || exit 1
echo "e2e system_icons: passed"
