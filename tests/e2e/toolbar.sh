#!/usr/bin/env bash
# The toolbar in the running program: at 1600 px "tb-organize" and the four tool buttons show,
# at 1000 px "tb-more" instead; Layout → "Right" adds a third pane; Layout → "Bottom dock" opens
# the dock and the entry is checked the next time; "toggle-hidden" flips dot files in yazi.toml;
# Sort → "Size" puts the largest file first; "back" on a fresh pane says so; "theme-btn" turns
# the window light and Data/app-settings.json holds "light".
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../../scripts/e2e"
trap e2e_cleanup EXIT
export E2E_SCREEN=1920x1080x24

e2e_start "$1"
cd "$E2E_APP_DIR"
work="$E2E_DIR/work"
mkdir -p "$work"
head -c 300000 /dev/zero >"$work/big.bin"
head -c 20000 /dev/zero >"$work/middle.bin"
echo a >"$work/aaa-small.txt"
echo s >"$work/.secret"
xdotool windowactivate --sync "$E2E_WINDOW" 2>/dev/null || true
e2e_click back
e2e_wait_said "no previous location" || fail "back on a fresh pane said nothing"
./tovimar --emit cd "$work" || fail "--emit cd exited with $?"
listed() { e2e_app_log | grep -qF "[status] 4 items"; }
e2e_wait listed || fail "the pane never listed the four files: $(e2e_app_log | grep -F '[status]' | tail -n 2)"

panes() { grep -c '^pane-root-' "$E2E_DIR/geometry" 2>/dev/null || true; }
panes_are() { [[ "$(panes)" == "$1" ]]; }
hidden_is() { grep -qE "^show_hidden *= *$1" Data/yazi/yazi.toml 2>/dev/null; }
settings_say() { grep -q "\"appearance\": \"$1\"" Data/app-settings.json 2>/dev/null; }
# The full path of the left pane's first row (below the 28 px header and the ".." row), copied
# after a click on it.
clipboard() { xclip -o -selection clipboard 2>/dev/null || true; }
clipboard_filled() { [[ -n "$(clipboard)" ]]; }
first_row_path() {
    local x y w h
    read -r x y w h <<<"$(e2e_geometry files-mid-left)"
    printf '' | xclip -selection clipboard
    xdotool mousemove "$((x + 60))" "$((y + 28 + 26 + 13))" click 1
    e2e_keys ctrl+shift+c
    E2E_WAIT_SECONDS=5 e2e_wait clipboard_filled || true
    clipboard
}
first_row_is() { [[ "$(first_row_path)" == "$work/$1" ]]; }
menu_closed() { ! e2e_shown "$1"; }

xdotool windowsize --sync "$E2E_WINDOW" 1600 900
for id in chrome-toolbar-row tb-organize remote scan quick-look shell back layout sort-menu; do
    e2e_wait e2e_shown "$id" || fail "$id not shown at 1600 px"
done
e2e_not_shown tb-more || fail "tb-more shown at 1600 px"
shot toolbar-wide-dark

# Dot files start shown: the button hides them, then shows them again.
e2e_click toggle-hidden
e2e_wait hidden_is false || fail "toggle-hidden left dot files shown"
shot dot-files-hidden
e2e_click toggle-hidden
e2e_wait hidden_is true || fail "toggle-hidden left dot files hidden"

e2e_click sort-menu
e2e_wait e2e_shown sort-name#checked || fail "Sort menu does not check Name"
e2e_click sort-size
e2e_wait first_row_is big.bin || fail "Sort → Size: first row $(first_row_path)"
shot sorted-by-size

e2e_wait panes_are 2 || fail "start with $(panes) panes"
e2e_click layout
e2e_click layout-add-right
e2e_wait panes_are 3 || fail "Layout → Right: $(panes) panes"

e2e_shown bottom-dock && fail "a bottom dock before it was asked for"
e2e_click layout
e2e_wait e2e_shown layout-toggle-left#checked || fail "Side dock not checked while open"
e2e_shown layout-toggle-bottom#checked && fail "Bottom dock checked while closed"
e2e_click layout-toggle-bottom
e2e_wait e2e_shown bottom-dock || fail "Layout → Bottom dock opened nothing"
e2e_click layout
e2e_wait e2e_shown layout-toggle-bottom#checked || fail "Bottom dock not checked once open"
shot layout-menu
xdotool key Escape
e2e_wait menu_closed layout-close || fail "the Layout menu stayed open"

xdotool windowsize --sync "$E2E_WINDOW" 1000 800
e2e_wait e2e_shown tb-more || fail "tb-more not shown at 1000 px"
e2e_wait e2e_not_shown tb-organize || fail "tb-organize shown at 1000 px"
e2e_not_shown shell || fail "the tool buttons shown at 1000 px"
e2e_click tb-more
e2e_wait e2e_shown more-quick-look || fail "the More menu lists no tools"
e2e_wait e2e_shown organize-keymap || fail "the More menu lists no Organize entries"
shot more-menu
xdotool key Escape
e2e_wait menu_closed more-quick-look || fail "the More menu stayed open"

xdotool windowsize --sync "$E2E_WINDOW" 1600 900
e2e_wait e2e_shown tb-organize || fail "tb-organize not back at 1600 px"
# The title bar's buttons move with the width.
e2e_wait e2e_settled theme-btn || fail "theme-btn never came to rest"
e2e_click theme-btn
e2e_wait settings_say light || fail "theme-btn: app-settings.json says $(grep appearance Data/app-settings.json)"
e2e_wait_said "theme: light" || fail "theme-btn said nothing"
shot toolbar-wide-light

[[ $failures -eq 0 ]] || exit 1
echo "e2e toolbar: passed"
