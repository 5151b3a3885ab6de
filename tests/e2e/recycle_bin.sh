#!/usr/bin/env bash
# The Recycle Bin with real keys and clicks: a file thrown away by `gio trash` is row 0 after
# "g" "r"; ticking it and Restore put it back, and `trash-list` no longer lists it. A file
# recycled with Delete shows on the "App soft-delete" tab and Restore brings it back. Ctrl+Shift+B
# and Enter empty the desktop's trash: `gio list trash://` is empty and the task is done.
# Screenshots: $E2E_SHOTS (default /tmp) holds recycle-bin.png and recycle-bin-app.png (a tick).
set -euo pipefail
# Emptying reaches every trash folder of our uid: a mount of its own keeps drives that other tests
# mount meanwhile out of reach.
if [[ -z "${RECYCLE_BIN_OWN_MOUNTS:-}" ]] && unshare --mount --propagation private true 2>/dev/null; then
    RECYCLE_BIN_OWN_MOUNTS=1 exec unshare --mount --propagation private bash "$0" "$@"
fi
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../../scripts/e2e"
work="$(mktemp -d "${TMPDIR:-/tmp}/tovimar-bin-XXXXXX")"
trap 'e2e_cleanup; rm -rf "$work"' EXIT
shots="${E2E_SHOTS:-/tmp}"
# Where the dialog's parts are drawn: it is 640 x 440, centred in the window.
# The pause lets the dialog take each click before the next (its rows have no ids).
click_at() { xdotool mousemove "$1" "$2" click 1; sleep 0.4; }
dialog_points() {
    eval "$(xdotool getwindowgeometry --shell "$E2E_WINDOW")"
    cx=$((X + WIDTH / 2))
    cy=$((Y + HEIGHT / 2))
    row0_y=$((cy - 220 + 48 + 28 + 7 + 1 + 28 + 16))
    restore_x=$((cx + 320 - 60))
    footer_y=$((cy + 220 - 28))
    app_tab_x=$((cx - 320 + 20 + 110))
    tab_y=$((cy - 220 + 48 + 14))
}
gio_trash_list() { dbus-run-session -- gio list trash:// 2>/dev/null; }

e2e_before_start() {  # HOME and XDG_DATA_HOME are the copy's own from here on
    echo "from gio" >"$work/thrown away.txt"
    gio trash "$work/thrown away.txt"
    echo "doomed" >"$work/doomed.txt"
}
e2e_start "$1" "$work/doomed.txt"
dialog_points
[[ -z "$(ls -A "$work/" | grep -F 'thrown away.txt')" ]] || fail "gio did not trash the file"

# ---- a file from gio: row 0 after g r, ticked and restored ----
e2e_keys g r
e2e_wait_logged "[trash] system: 1 rows, trash-row-0 thrown away.txt" ||
    fail "g r did not list the gio item: $(e2e_app_log | grep -F '[trash]')"
e2e_shot "$shots/recycle-bin.png"
click_at "$cx" "$row0_y"
click_at "$restore_x" "$footer_y"
e2e_wait_said "restored to original location" || fail "no restore status"
[[ "$(cat "$work/thrown away.txt" 2>/dev/null)" == "from gio" ]] || fail "not back in $work"
[[ -z "$(trash-list 2>/dev/null)" ]] || fail "trash-list still lists: $(trash-list)"
e2e_keys Escape

# ---- Delete on a pane file, then the app tab shows it and Restore brings it back ----
xdotool windowactivate --sync "$E2E_WINDOW" 2>/dev/null || true
e2e_keys Delete Return
e2e_wait_said "moved 1 item to recycle bin (Ctrl+Z to undo)" || fail "Delete did not recycle"
[[ ! -e "$work/doomed.txt" ]] || fail "doomed.txt is still there"
e2e_keys g r
click_at "$app_tab_x" "$tab_y"
e2e_wait_logged "[trash] app: 1 rows, trash-row-0 doomed.txt" ||
    fail "the app tab does not list doomed.txt: $(e2e_app_log | grep -F '[trash]')"
click_at "$cx" "$row0_y"
xdotool mousemove 5 5
e2e_shot "$shots/recycle-bin-app.png"
click_at "$restore_x" "$footer_y"
e2e_wait_said "restored $work/doomed.txt" || fail "no app restore status"
[[ -f "$work/doomed.txt" ]] || fail "doomed.txt did not come back"
e2e_keys Escape

# ---- Ctrl+Shift+B, then Yes: the desktop's trash is empty and the task done ----
echo "one" >"$work/one.txt"
trash-put "$work/one.txt"
mkdir -p "$work/folder/inner"
gio trash "$work/folder"
[[ -n "$(gio_trash_list)" ]] || fail "gio lists nothing before emptying"
e2e_keys ctrl+shift+b
e2e_wait e2e_shown confirm-yes || fail "Ctrl+Shift+B asked nothing"
# The question starts on its safe answer; Tab reaches Yes.
e2e_keys Tab Return
e2e_wait_said "system Recycle Bin emptied (use Ctrl+Z for app soft-deletes)" || fail "no empty status"
e2e_wait_logged "done SHEmptyRecycleBin" || fail "the task did not end done"
[[ -z "$(gio_trash_list)" ]] || fail "gio still lists: $(gio_trash_list)"
[[ -z "$(trash-list 2>/dev/null)" ]] || fail "trash-list still lists: $(trash-list)"

[[ $failures -eq 0 ]] || exit 1
echo "e2e recycle bin: passed"
