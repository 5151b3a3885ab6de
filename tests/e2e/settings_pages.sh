#!/usr/bin/env bash
# The settings pages in the running program, each opened from its navigation row and by
# PIM_OPEN_SETTINGS. Behavior: "Open" stores `pane_click` "open" and shows selected after a
# restart. Appearance: a family card and a light chip switch the theme, a refused size or hex
# changes no file, Deutsch is stored and turns the built pages' painted texts, English turns them
# back. Keys: the edit button names the keymap.toml not written yet, and the profile note. Advanced: "size"
# rewrites yazi.toml, fdfind counts as fd. About: "Uninstall..." asks first and No keeps the
# program. Screenshots (TOVIMAR_E2E_SHOTS): every page, Appearance and Behavior in Japanese and
# German.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../../scripts/e2e"
exe="$1"
kept="$(mktemp -d "${TMPDIR:-/tmp}/tovimar-pages-XXXXXX")"
trap 'e2e_cleanup; rm -rf "$kept"' EXIT
settings_file() { cat "$E2E_APP_DIR/Data/app-settings.json" 2>/dev/null; }
stored() { grep -q -- "$1" <<<"$(settings_file)"; }
checked() { e2e_shown "$1#checked"; }
page_ids=(settings-page-appearance settings-page-behavior settings-menu-tab settings-page-keys
          settings-page-advanced settings-page-about)
# Starts the program on `page` (PIM_OPEN_SETTINGS) with the Data kept by the last `keep_data`
# (none: a fresh one) and `language`.
start_on() {
    local page="$1" language="${2:-en}"
    e2e_before_start() {
        if [[ -d "$kept/Data" ]]; then cp -a "$kept/Data" "$E2E_APP_DIR/Data"; fi
        mkdir -p "$E2E_APP_DIR/Data"
        python3 - "$E2E_APP_DIR/Data/app-settings.json" "$language" <<'PY'
import json, os, sys
path = sys.argv[1]
data = json.load(open(path)) if os.path.exists(path) else {}
data["language"] = sys.argv[2]
json.dump(data, open(path, "w"), ensure_ascii=False, indent=2)
PY
    }
    PIM_OPEN_SETTINGS="$page" e2e_start "$exe"
    xdotool windowactivate --sync "$E2E_WINDOW" 2>/dev/null || true
    e2e_wait e2e_shown "${page_ids[$page]}" || fail "page $page did not open by PIM_OPEN_SETTINGS"
    sleep 0.5  # the scrim ignores presses for 400 ms after opening, which nothing on screen shows
}
# Scrolls the page until the element lies inside the body, then clicks it.
press() { e2e_reveal "$1" settings-body && e2e_click "$1"; }
keep_data() { rm -rf "$kept/Data"; cp -a "$E2E_APP_DIR/Data" "$kept/Data"; e2e_cleanup; }

# ---- every page from its navigation row ----
start_on 1
for page in 0 1 2 3 4 5; do
    e2e_click "settings-nav-$page" || fail "no navigation row $page"
    e2e_wait e2e_shown "${page_ids[$page]}" || { fail "page $page did not open from its row"; continue; }
    shot "page-$page"
done

# ---- Behavior: "Open" is stored and shows selected after a restart ----
e2e_click settings-nav-1
e2e_wait checked seg-click-0 || fail "Select is not shown selected by default"
e2e_click seg-click-1
e2e_wait stored '"pane_click": "open"' || fail "pane_click open was not stored"
e2e_click sw-toast-done
e2e_wait stored '"toast_on_done": false' || fail "the toast switch did not store off"
keep_data
start_on 1
e2e_wait checked seg-click-1 || fail "Open is not shown selected after a restart"
checked sw-toast-done && fail "the toast switch is on again after a restart"
e2e_cleanup

# ---- Appearance: a family card, a light chip, typed values refused, the token editor, German ----
start_on 0
press tcard-tp-nord || fail "no Nord card"
e2e_wait stored '"theme_family": "nord"' || fail "the Nord card did not switch the family"
e2e_wait checked tcard-nord-dark || fail "the Nord dark chip is not marked"
shot appearance-nord
press tcard-ocean-light
e2e_wait stored '"appearance": "light"' || fail "the light chip did not switch the mode"
stored '"theme_family": "ocean"' || fail "the light chip did not switch the family"
shot appearance-ocean-light
before="$(md5sum <"$E2E_APP_DIR/Data/app-settings.json")"
press ui-font-size
xdotool key --clearmodifiers ctrl+a && xdotool type --delay 30 "abc" && xdotool key Return
e2e_wait e2e_shown ui-font-size-message || fail "abc in the size gave no message"
[[ "$(md5sum <"$E2E_APP_DIR/Data/app-settings.json")" == "$before" ]] || fail "abc changed the file"
shot appearance-size-refused
press tcard-edit-ocean
e2e_wait e2e_shown token-editor || fail "Edit did not open the token editor"
press toksw-accent
e2e_wait e2e_shown token-hex || fail "the accent swatch opened no picker"
before="$(md5sum <"$E2E_APP_DIR/Data/app-settings.json")"
press token-hex
xdotool key --clearmodifiers ctrl+a && xdotool type --delay 30 "#12" && xdotool key Return
e2e_wait e2e_shown token-hex-message || fail "#12 in the hex field gave no message"
[[ "$(md5sum <"$E2E_APP_DIR/Data/app-settings.json")" == "$before" ]] || fail "#12 changed the file"
shot token-editor
press set-back
e2e_wait e2e_shown appearance-lang || fail "the back link did not bring the page back"
# Painted texts kept by built widgets (segments, toolbar text) turn German and back: their widths
# follow the words ("Select" → "Auswählen", "Light" → "Hell", "Organize" → "Organisieren").
width() { local x y w h; read -r x y w h <<<"$(e2e_geometry "$1")"; echo "${w:-0}"; }
width_is() { [ "$(width "$2")" "$1" "${english_width[$2]}" ]; }
# Waits until each element's width compares ($1: -eq or -ne) to its English width.
widths_are() {
    local op="$1" id; shift
    for id in "$@"; do e2e_wait width_is "$op" "$id" || fail "$id: width not $op its English width"; done
}
declare -A english_width
e2e_click settings-nav-1
e2e_wait e2e_shown seg-click-0 || fail "Behavior did not open"
english_width[seg-click-0]="$(width seg-click-0)"
e2e_click settings-nav-0
e2e_wait e2e_shown appearance-lang || fail "Appearance did not come back"
for id in seg-appearance-mode-0 tb-organize; do english_width[$id]="$(width "$id")"; done
press appearance-lang
e2e_click sel-appearance-lang-3 || fail "no Deutsch entry"
e2e_wait stored '"language": "de"' || fail "Deutsch was not stored"
widths_are -ne seg-appearance-mode-0 tb-organize
shot appearance-deutsch
e2e_click settings-nav-1
widths_are -ne seg-click-0
shot behavior-turned-deutsch
e2e_click settings-nav-0
press appearance-lang
e2e_click sel-appearance-lang-0 || fail "no English entry"
e2e_wait stored '"language": "en"' || fail "English was not stored"
widths_are -eq seg-appearance-mode-0 tb-organize
e2e_click settings-nav-1
widths_are -eq seg-click-0
shot behavior-turned-back
e2e_cleanup

# ---- Keys, Advanced (fdfind on PATH), About ----
tools="$kept/tools"
mkdir -p "$tools"
printf '#!/bin/sh\nexit 0\n' >"$tools/fdfind" && chmod +x "$tools/fdfind"
E2E_APP_PATH="$tools:$PATH" start_on 3
press keyedit-Command-palette || fail "no edit button for Command palette"
e2e_wait_said "keymap.toml does not exist yet: $E2E_APP_DIR/Data/yazi/keymap.toml" ||
    fail "the edit button did not say where keymap.toml would be"
press seg-keys-profile-0
e2e_wait stored '"keys_profile": "windows"' || fail "the Windows profile was not stored"
e2e_wait_said "Key profile applies after restart" || fail "no restart note for the profile"
shot keys
e2e_click settings-nav-4
press sel-yazi-sort
e2e_click sel-yazi-sort-4 || fail "no size entry under Sort by"
e2e_wait grep -q 'sort_by = "size"' "$E2E_APP_DIR/Data/yazi/yazi.toml" || fail "yazi.toml does not sort by size"
e2e_wait checked tool-status-0 || fail "the fd row does not say available"
shot advanced
e2e_click settings-nav-5
e2e_click settings-install-uninstall
e2e_wait e2e_shown confirm-no || fail "Uninstall did not ask first"
shot about-uninstall-question
e2e_click confirm-no
e2e_wait_said "cancelled" || fail "No did not answer the question"
kill -0 "$E2E_APP_PID" || fail "No ended the program"
e2e_click settings-about-check-update
shot about
e2e_cleanup

# ---- Behavior and Appearance in Japanese and German ----
for language in ja de; do
    for page in 1 0; do
        start_on "$page" "$language"
        shot "page-$page-$language"
        e2e_cleanup
    done
done

[[ $failures -eq 0 ]] || exit 1
echo "e2e settings pages: passed"
