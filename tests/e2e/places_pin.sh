#!/usr/bin/env bash
# Pinning from a pane's row menu in the real program: "Pin to Quick access" on a folder row adds
# the folder to the Places tab's Pinned rows at once, says "Added to Places", and the pinned row
# is still there after a restart. Pointing at the Pinned heading shows its "+" button.
# Screenshots (dark, then light after the restart) go to $TOVIMAR_E2E_SHOTS when it is set.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../../scripts/e2e"
trap e2e_cleanup EXIT

settings_file() { echo "$E2E_APP_DIR/Data/app-settings.json"; }
pinned() {
    python3 - "$(settings_file)" "$1" <<'PY'
import json, sys
tree = json.load(open(sys.argv[1])).get("places_tree", [])
sys.exit(0 if any(n.get("path") == sys.argv[2] and n.get("is_dir") for n in tree) else 1)
PY
}
# The pinned row's element id, once the dock shows one.
pinned_row() { e2e_first_id ld-s-; }
has_pinned_row() { [[ -n "$(pinned_row)" ]]; }
point_at() {
    local x y w h
    read -r x y w h <<<"$(e2e_geometry "$1")"
    xdotool mousemove --sync "$((x + w / 2))" "$((y + h / 2))"
}

e2e_before_start() {
    work="$E2E_DIR/work"
    mkdir -p "$work/photos" "$E2E_APP_DIR/Data"
    printf '{"active_tab":1,"next_tab_id":2,"tabs":[{"id":1,"title":"t","left_path":"%s/","right_path":"%s/"}]}' \
        "$work" "$work" >"$E2E_APP_DIR/Data/session.json"
    # The row menu of a custom scheme that shows "Pin to Quick access".
    python3 - "$(settings_file)" <<'PY'
import json, sys
def item(i, label, kind, group):
    return {"id": i, "label": label, "kind": kind, "visible": True, "group": group,
            "description": "", "scope": "file_and_folder"}
scheme = {"id": "custom-default", "name": "Custom (basic)", "is_system": False, "items": [
    item("open", "Open", "open", "open"),
    item("pin-quick-access", "Pin to Quick access", {"shell_verb": {"name": "pintohome"}}, "nav")]}
json.dump({"appearance": "dark", "menu_schemes": [scheme], "active_menu_scheme": "custom-default"},
          open(sys.argv[1], "w"), indent=2)
PY
}

e2e_start "$1"
work="$E2E_DIR/work"
e2e_wait e2e_shown files-mid-left || fail "no left pane"
e2e_wait e2e_shown places-pinned-hint || fail "an empty Pinned group shows no hint"

# Row 0 of the left list (below the 28 px header and the ".." row) is photos.
read -r x y w h <<<"$(e2e_geometry files-mid-left)"
xdotool mousemove --sync "$((x + 60))" "$((y + 28 + 26 + 13))" click 3
e2e_wait e2e_shown pane-row-menu || fail "a right click on photos opened no menu"
e2e_click pin-quick-access || fail "the row menu has no Pin to Quick access"
e2e_wait_said "Added to Places" || fail "pinning did not say so"
e2e_wait has_pinned_row || fail "the pinned folder did not show in Places"
pinned "$work/photos" || fail "the settings file does not hold the pinned folder: $(cat "$(settings_file)")"
point_at sec-h-pinned
shot places-pinned-dark

# A restart keeps the pinned row; the second start is light.
e2e_restart light || fail "the restart failed"
e2e_wait has_pinned_row || fail "the pinned folder is gone after the restart"
pinned "$work/photos" || fail "the restart lost the pinned folder"
point_at sec-h-pinned
shot places-pinned-light
e2e_click "$(pinned_row)"
opened_photos() { e2e_app_log | grep -qF "[nav] to=$work/photos"; }
e2e_wait opened_photos || fail "the pinned row does not open its folder"

[[ $failures -eq 0 ]] || exit 1
echo "e2e places pin: passed"
