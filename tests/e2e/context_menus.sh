#!/usr/bin/env bash
# The pane's context menus in the running program: a right click on a .txt row shows "Open with"
# with the desktop's default application first (with the icon its desktop entry names), and
# choosing it starts that application on the
# file, and "Choose another app..." shows the application picker; Compress → Compress to "x.zip"
# on a folder row makes x.zip, Compress on the path bar's folder compresses it beside it; New
# folder on the background makes "New folder" and opens its rename; with the system menu chosen,
# a right click shows it and its Properties opens the dialog. Screenshots go to $TOVIMAR_E2E_SHOTS when it is set.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../../scripts/e2e"
root="$(mktemp -d "${TMPDIR:-/tmp}/tovimar-menus-XXXXXX")"
trap 'e2e_cleanup; rm -rf "$root"' EXIT
work="$root/work"
mkdir -p "$work/x"
echo notes >"$work/notes.txt"
echo inside >"$work/x/inside.txt"
record="$root/fake-record"
# An application with a blank in its name that writes its arguments, one per line.
mkdir -p "$root/bin"
cat >"$root/bin/fake editor" <<SH
#!/bin/sh
printf '%s\n' "\$@" >"$record.tmp" && mv "$record.tmp" "$record"
SH
chmod +x "$root/bin/fake editor"
system_menu=false

e2e_before_start() {
    mkdir -p "$E2E_APP_DIR/Data" "$XDG_DATA_HOME/applications" "$XDG_CONFIG_HOME"
    printf '{"active_tab":1,"next_tab_id":2,"tabs":[{"id":1,"title":"t","left_path":"%s/","right_path":"%s/"}]}' \
        "$work" "$work" >"$E2E_APP_DIR/Data/session.json"
    printf '{"use_system_menu": %s}' "$system_menu" >"$E2E_APP_DIR/Data/app-settings.json"
    convert -size 48x48 xc:red "$root/fake-editor.png"
    printf '[Desktop Entry]\nType=Application\nName=Fake Editor\nExec="%s" %%f\nIcon=%s\nMimeType=text/plain;\n' \
        "$root/bin/fake editor" "$root/fake-editor.png" >"$XDG_DATA_HOME/applications/fake-editor.desktop"
    printf '[Default Applications]\ntext/plain=fake-editor.desktop;\n' >"$XDG_CONFIG_HOME/mimeapps.list"
    if command -v desktop-file-validate >/dev/null; then
        desktop-file-validate "$XDG_DATA_HOME/applications/fake-editor.desktop" ||
            fail "the fake application's desktop entry is not valid"
    fi
}

# Row $1 of the left list (below the 28 px header and the ".." row), clicked with button $2.
click_row() {
    local x y w h
    read -r x y w h <<<"$(e2e_geometry files-mid-left)"
    xdotool mousemove --sync "$((x + 60))" "$((y + 28 + 26 + 26 * $1 + 13))" click "$2"
}
# The empty background of the left list, right-clicked.
click_background() {
    local x y w h
    read -r x y w h <<<"$(e2e_geometry files-mid-left)"
    xdotool mousemove --sync "$((x + 60))" "$((y + h - 40))" click 3
}
# Moves the pointer onto a menu entry (a submenu opens).
hover() {
    e2e_wait e2e_shown "$1" || { e2e_log "no element $1 on screen"; return 1; }
    local x y w h
    read -r x y w h <<<"$(e2e_geometry "$1")"
    xdotool mousemove --sync "$((x + w / 2))" "$((y + h / 2))"
}
listed() { e2e_app_log | grep -qF "[status] "; }

e2e_start "$1"
e2e_wait e2e_shown files-mid-left || fail "no left pane"
e2e_wait listed || fail "the pane never listed work"

# Folders first: row 0 is x, row 1 notes.txt.
click_row 1 3
e2e_wait e2e_shown pane-row-menu || fail "a right click on notes.txt opened no menu"
hover open-with || fail "the row menu has no Open with"
e2e_wait e2e_shown open-with-0 || fail "Open with lists no application"
e2e_shown open-with-choose || fail "Open with has no \"Choose another app...\""
# The application's own icon (a red square) beside its name.
red_icon() {
    local x y w h
    read -r x y w h <<<"$(e2e_geometry open-with-0)"
    e2e_shot "$root/menu.png"
    convert "$root/menu.png" -crop "32x${h}+${x}+${y}" -format %c histogram:info: | grep -qi '#FF0000'
}
e2e_wait red_icon || fail "the default application shows no icon of its own"
shot row-menu-open-with
e2e_click open-with-0
e2e_wait test -f "$record" || fail "choosing the default application started nothing"
[[ "$(cat "$record" 2>/dev/null)" == "$work/notes.txt" ]] || fail "the application got: $(cat "$record" 2>/dev/null)"

click_row 0 3
e2e_wait e2e_shown pane-row-menu || fail "a right click on x opened no menu"
hover compress || fail "the row menu has no Compress"
e2e_click compress-to-zip || fail "no Compress to \"x.zip\""
e2e_wait test -f "$work/x.zip" || fail "Compress to \"x.zip\" made no x.zip"

click_row 1 3
hover open-with || fail "no Open with the second time"
e2e_click open-with-choose || fail "no \"Choose another app...\""
e2e_wait e2e_shown pick-list || fail "\"Choose another app...\" showed no application picker"
shot application-picker
e2e_shown pick-always && fail "the application picker offers an \"Always use\" tick it cannot keep"
e2e_click pick-cancel

# The current folder's piece of the path bar: its Compress makes work.zip beside it.
e2e_click path-seg-mid-left-2 3 || fail "no path piece for work"
e2e_wait e2e_shown path-folder-menu || fail "a right click on the path piece opened no menu"
e2e_click compress || fail "the folder menu has no Compress"
e2e_wait test -f "$root/work.zip" || fail "the folder menu's Compress made no work.zip"

click_background
e2e_wait e2e_shown pane-background-menu || fail "a right click on the background opened no menu"
shot background-menu
e2e_click new-folder || fail "the background menu has no New folder"
e2e_wait test -d "$work/New folder" || fail "New folder made nothing"
e2e_wait e2e_shown rename-input-mid-left || fail "the new folder's rename did not open"
xdotool key Escape
e2e_cleanup

# The system menu instead of ours: its Properties opens the dialog.
system_menu=true
e2e_start "$1"
e2e_wait e2e_shown files-mid-left || fail "no left pane"
e2e_wait listed || fail "the pane never listed work"
click_row 1 3
e2e_wait e2e_shown shell-item-menu || fail "no system menu with use_system_menu on"
shot system-menu
e2e_click sys-properties || fail "the system menu has no Properties"
e2e_wait e2e_shown properties-dialog || fail "Properties opened no dialog"
click_background
e2e_wait e2e_shown shell-background-menu || fail "no system background menu"

[[ $failures -eq 0 ]] || exit 1
echo "e2e context_menus: passed"
