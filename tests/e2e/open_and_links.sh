#!/usr/bin/env bash
# Opening and entering in the running program. Enter, a double click and the row menu's "Open" on
# "notes.txt" and on "résumé café.txt" start the desktop's default application (a stand-in that
# notes its argument) with the exact path and say "opened: {}"; an application that cannot start
# says why. A link to a folder shows as one and is entered like one, and Back returns onto it; a
# dangling link says "broken link: {}". Entering a folder of three files puts the cursor on the
# first, so Down reaches the second; Back puts it on the folder left. /bin, a link on Debian, is
# entered too. Screenshots of the links (dark and light) go to $TOVIMAR_E2E_SHOTS when it is set.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../../scripts/e2e"
root="$(mktemp -d "${TMPDIR:-/tmp}/tovimar-open-XXXXXX")"
trap 'e2e_cleanup; rm -rf "$root"' EXIT
work="$root/work"
mkdir -p "$work/three" "$root/bin"
echo notes >"$work/notes.txt"
echo cv >"$work/résumé café.txt"
for name in a b c; do echo "$name" >"$work/three/$name.txt"; done
ln -s "$work/three" "$work/linked"
ln -s "$work/nowhere.txt" "$work/dangling"
opened="$root/opened"
app="$root/bin/fake app"
cat >"$app" <<SH
#!/bin/sh
printf '%s\n' "\$1" >>"$opened"
SH
chmod +x "$app"

e2e_before_start() {
    mkdir -p "$E2E_APP_DIR/Data" "$XDG_DATA_HOME/applications" "$XDG_CONFIG_HOME"
    printf '{"active_tab":1,"next_tab_id":2,"tabs":[{"id":1,"title":"t","left_path":"%s/","right_path":"%s/"}]}' \
        "$work" "$work" >"$E2E_APP_DIR/Data/session.json"
    printf '[Desktop Entry]\nType=Application\nName=Fake App\nExec="%s" %%f\nMimeType=text/plain;\n' \
        "$app" >"$XDG_DATA_HOME/applications/fake-app.desktop"
    printf '[Default Applications]\ntext/plain=fake-app.desktop;\n' >"$XDG_CONFIG_HOME/mimeapps.list"
}

# Rows of the left list (below the 28 px header and the ".." row), folders first:
# 0 linked, 1 three, 2 dangling, 3 notes.txt, 4 résumé café.txt.
row_point() {
    local x y w h
    read -r x y w h <<<"$(e2e_geometry files-mid-left)"
    echo "$((x + 60)) $((y + 28 + 26 + 26 * $1 + 13))"
}
click_row() {
    local x y
    read -r x y <<<"$(row_point "$1")"
    xdotool mousemove --sync "$x" "$y" click --repeat "${2:-1}" --delay 80 1
    sleep 0.3  # paced: the pane takes the click before the keys or clicks that follow
}
right_click_row() {
    local x y
    read -r x y <<<"$(row_point "$1")"
    xdotool mousemove --sync "$x" "$y" click 3
    sleep 0.3  # paced: the pane takes the click before the menu's item is looked for
}
opened_path() { [[ -f "$opened" ]] && grep -qxF -- "$1" "$opened"; }
enter_row() { click_row "$1"; e2e_keys Return; }
double_click_row() { click_row "$1" 2; }
menu_open_row() { right_click_row "$1"; e2e_click open || fail "the row menu has no Open"; }
# Opens row $2 of the item $3 with the way $1; the application notes the path and the status
# line says so once more.
expect_opened() {
    local how="$1" row="$2" path="$3" said
    said="$(e2e_said "opened: $path")"
    rm -f "$opened"
    "$how" "$row"
    e2e_wait opened_path "$path" ||
        fail "$how did not start the application on $path: $(cat "$opened" 2>&1)"
    e2e_wait_said "opened: $path" "$((said + 1))" || fail "$how did not say \"opened: $path\""
}
# The cursor's item as Ctrl+Shift+C names it, asked until it is $1: the rows of a place just
# entered come from a worker.
last_copied() { e2e_app_log | grep -F '[op] #' | grep -F ' copied full path: ' | tail -n 1; }
cursor_is() {
    e2e_keys ctrl+shift+c
    [[ "$(last_copied)" == *" copied full path: $1 | "* ]]
}
# The same for an item inside the folder $1.
cursor_inside() {
    e2e_keys ctrl+shift+c
    [[ "$(last_copied)" == *" copied full path: $1/"?*" | "* ]]
}
expect_cursor() {
    e2e_wait cursor_is "$1" ||
        fail "$2: the cursor is not on $1: $(last_copied)"
}

e2e_start "$1"
e2e_wait e2e_shown files-mid-left || fail "no left pane"
e2e_wait e2e_logged "[status] 5 items" || fail "the folder never listed its 5 items"
shot links-dark
e2e_click theme-btn
shot links-light
e2e_click theme-btn

# ---- Enter, a double click and the row menu's Open reach the application with the path ----
# The two files take turns: a status equal to the one just said is not recorded again.
for how in enter_row double_click_row menu_open_row; do
    for row in 3 4; do
        path="$work/$([[ $row == 3 ]] && echo notes.txt || echo "résumé café.txt")"
        expect_opened "$how" "$row" "$path"
    done
done

# ---- an application that cannot start says why ----
chmod -x "$app"
enter_row 3
e2e_wait_said "open failed: start $app: Permission denied" ||
    fail "no reason for an application that cannot start: $(e2e_app_log | grep -F '[op]' | tail -n 2)"
chmod +x "$app"

# ---- a linked folder is entered under its own path; Back returns onto it ----
click_row 0
e2e_keys Return
expect_cursor "$work/linked/a.txt" "Enter on the link"
e2e_keys Down
expect_cursor "$work/linked/b.txt" "Down after entering the link"
e2e_keys BackSpace
expect_cursor "$work/linked" "Back from the link"
click_row 0 2
expect_cursor "$work/linked/a.txt" "a double click on the link"
e2e_keys BackSpace

# ---- a folder of three files: the first Down reaches the second; Back lands on the folder ----
click_row 1
e2e_keys Return
expect_cursor "$work/three/a.txt" "Enter on three"
e2e_keys Down
expect_cursor "$work/three/b.txt" "Down in three"
e2e_keys BackSpace
expect_cursor "$work/three" "Back from three"

# ---- a dangling link says where it pointed ----
click_row 2
e2e_keys Return
e2e_wait_said "broken link: $work/nowhere.txt" || fail "the dangling link did not say it is broken"

# ---- /bin, a link to usr/bin on Debian, is a folder row that Enter lists ----
if [[ -L /bin && -d /bin ]]; then
    (cd "$E2E_APP_DIR" && ./tovimar --emit cd /) || fail "--emit cd / exited with $?"
    expect_cursor "/bin" "the first row of /"
    e2e_keys Return
    e2e_wait cursor_inside /bin || fail "Enter on /bin listed nothing under it: $(last_copied)"
    e2e_keys BackSpace
    expect_cursor "/bin" "Back from /bin"
fi

exit "$failures"
