#!/usr/bin/env bash
# The settings window in the running program: "settings" opens it centred at 880 × 600 over the
# dimmed window; Escape, "Done", the close button and a late scrim click each close it; the page
# chosen last comes back at the next opening and `settings_float` is in the file; typing "keys"
# leaves only the Keys row; "Reset this page" on Appearance writes the preset colours at once,
# keeps a hand-written "future_option" and both survive a restart; with Data read-only the footer
# says "not saved: …". Screenshots (TOVIMAR_E2E_SHOTS): every page, then Japanese and German.
set -euo pipefail
# The read-only Data needs a bind mount of its own.
if [[ -z "${SETTINGS_OWN_MOUNTS:-}" ]] && unshare --mount --propagation private true 2>/dev/null; then
    SETTINGS_OWN_MOUNTS=1 exec unshare --mount --propagation private bash "$0" "$@"
fi
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../../scripts/e2e"
trap e2e_cleanup EXIT
settings_file() { cat "$E2E_APP_DIR/Data/app-settings.json" 2>/dev/null; }
logged() { e2e_app_log | grep -cF -- "[settings] $1" || true; }
logged_more() { [[ "$(logged "$1")" -gt "$2" ]]; }
closed() { e2e_wait e2e_not_shown settings-overlay; }
opened() {
    e2e_click settings || return 1
    e2e_wait e2e_shown settings-float || return 1
    sleep 0.5  # the scrim ignores presses for 400 ms after opening
}

e2e_before_start() {
    mkdir -p "$E2E_APP_DIR/Data"
    printf '{"language": "en", "future_option": {"kept": [1, 2]}}' \
        >"$E2E_APP_DIR/Data/app-settings.json"
}
e2e_start "$1"
xdotool windowactivate --sync "$E2E_WINDOW" 2>/dev/null || true

# ---- opening: centred, 880 × 600 ----
opened || fail "settings did not open"
read -r ox oy ow oh <<<"$(e2e_geometry settings-overlay)"
read -r px py pw ph <<<"$(e2e_geometry settings-float)"
[[ "$pw x $ph" == "880 x 600" ]] || fail "panel is $pw x $ph"
(( ${ox:-0} + ${ow:-0} / 2 - px - pw / 2 <= 1 && px + pw / 2 - ox - ow / 2 <= 1 )) ||
    fail "not centred across: overlay $ox $ow, panel $px $pw"
(( ${oy:-0} + ${oh:-0} / 2 - py - ph / 2 <= 1 && py + ph / 2 - oy - oh / 2 <= 1 )) ||
    fail "not centred down: overlay $oy $oh, panel $py $ph"
shot settings-open

# ---- pages, each shown; the last one chosen comes back ----
for page in 0 1 2 3 4 5; do
    e2e_click "settings-nav-$page"
    e2e_wait logged_more "page $page" 0 || fail "page $page was not shown"
    shot "settings-page-$page"
done
e2e_click settings-nav-3
keys_before="$(logged "page 3")"
e2e_keys Escape
closed || fail "Escape did not close it"
float_stored() {
    grep -q '"settings_float"' <<<"$(settings_file)" && ! grep -q '"settings_float": null' <<<"$(settings_file)"
}
e2e_wait float_stored || fail "settings_float is not in the file"
opened || fail "it did not open again"
e2e_wait logged_more "page 3" "$keys_before" || fail "the Keys page did not come back"

# ---- the search leaves only the Keys row ----
e2e_click settings_search_input
xdotool type --delay 40 "keys"
e2e_wait e2e_not_shown settings-nav-0 || fail "the Appearance row is still shown"
e2e_shown settings-nav-3 || fail "the Keys row is gone"
for page in 1 2 4 5; do e2e_not_shown "settings-nav-$page" || fail "row $page is still shown"; done
shot settings-search-keys
xdotool key --clearmodifiers ctrl+a BackSpace
e2e_wait e2e_shown settings-nav-0 || fail "clearing the search did not bring the rows back"

# ---- Done, the close button, a late scrim click ----
e2e_click settings-done
closed || fail "Done did not close it"
opened || fail "no third opening"
e2e_click settings-float-close
closed || fail "the close button did not close it"
opened || fail "no fourth opening"
read -r ox oy ow oh <<<"$(e2e_geometry settings-overlay)"
xdotool mousemove "$((ox + 10))" "$((oy + oh - 10))" click 1
closed || fail "a late scrim click did not close it"

# ---- Reset on Appearance: preset colours at once, the unknown key kept ----
opened || fail "no fifth opening"
e2e_click settings-nav-0
e2e_click settings-reset-page
e2e_wait_said "appearance colors reset" || fail "no reset status"
grep -q '"background": "#' <<<"$(settings_file)" || fail "no colours in the file"
grep -q '"future_option"' <<<"$(settings_file)" || fail "future_option was lost: $(settings_file)"
stored_colors() {
    python3 -c 'import json,sys; print(json.dumps(json.load(open(sys.argv[1]))["colors"], sort_keys=True))' \
        "$E2E_APP_DIR/Data/app-settings.json"
}
colors_saved="$(stored_colors)"

# ---- a read-only Data: the footer says so ----
if mount --bind -o ro "$E2E_APP_DIR/Data" "$E2E_APP_DIR/Data" 2>/dev/null ||
    { mount --bind "$E2E_APP_DIR/Data" "$E2E_APP_DIR/Data" &&
      mount -o remount,bind,ro "$E2E_APP_DIR/Data"; } 2>/dev/null; then
    e2e_click settings-reset-page
    e2e_wait e2e_shown settings-save-error || fail "no save error in the footer"
    e2e_not_shown settings-path || fail "the footer still says where it saved"
    shot settings-not-saved
    umount "$E2E_APP_DIR/Data"
    e2e_click settings-reset-page
    e2e_wait e2e_shown settings-path || fail "a good save did not bring the path back"
else
    echo "note: no read-only bind mount here; the footer error is left to the widget test"
fi
# ---- a restart (with the same Data) keeps the reset colours and the unknown key; it is shown
# in Japanese and German ----
kept="$(mktemp "${TMPDIR:-/tmp}/tovimar-settings-XXXXXX")"
trap 'e2e_cleanup; rm -f "$kept"' EXIT
cp "$E2E_APP_DIR/Data/app-settings.json" "$kept"
e2e_cleanup
for language in ja de; do
    e2e_before_start() {
        mkdir -p "$E2E_APP_DIR/Data"
        python3 - "$kept" "$language" "$E2E_APP_DIR/Data/app-settings.json" <<'PY'
import json, sys
data = json.load(open(sys.argv[1]))
data["language"] = sys.argv[2]
json.dump(data, open(sys.argv[3], "w"), ensure_ascii=False, indent=2)
PY
    }
    e2e_start "$1"
    xdotool windowactivate --sync "$E2E_WINDOW" 2>/dev/null || true
    [[ "$(stored_colors)" == "$colors_saved" ]] || fail "the reset colours are gone after a restart"
    opened || fail "settings did not open in $language"
    shot "settings-$language"
    grep -q '"future_option": {' <<<"$(settings_file)" || fail "future_option lost in $language"
    e2e_cleanup
done

[[ $failures -eq 0 ]] || exit 1
echo "e2e settings window: passed"
