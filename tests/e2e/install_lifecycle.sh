#!/usr/bin/env bash
# Registering an installation, starting it from its menu entry, the notice of a moved copy and
# uninstalling both copies, all inside the test's own HOME and XDG folders.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../../scripts/e2e"
trap e2e_cleanup EXIT
e2e_lock_bus_ports
e2e_prepare "$1"
shots="${E2E_SHOTS:-$E2E_DIR/shots}"
mkdir -p "$shots" "$HOME/Desktop"
old="$E2E_APP_DIR"
menu_entry="$XDG_DATA_HOME/applications/tovimar.desktop"

(cd "$old" && ./tovimar --register-install) || fail "--register-install exited $?"
for file in "$old/install.json" "$XDG_STATE_HOME/tovimar/registration.json" "$menu_entry" \
    "$HOME/Desktop/tovimar.desktop" "$XDG_DATA_HOME/icons/hicolor/scalable/apps/tovimar.svg"; do
    [[ -f "$file" ]] || fail "missing $file"
done
grep -q '"layout": "installed"' "$old/install.json" || fail "install.json: $(cat "$old/install.json")"
desktop-file-validate "$menu_entry" || fail "the menu entry does not validate"

# The menu entry starts the program.
e2e_start_display
gio launch "$menu_entry" || fail "gio launch exited $?"
window="$(e2e_find_window)"
[[ -n "$window" ]] || fail "no window from the menu entry"
if [[ -n "$window" ]]; then
    E2E_APP_PID="$(xdotool getwindowpid "$window")"
    e2e_shot "$shots/install-menu-launch.png"
    launched="$E2E_APP_PID"
    e2e_stop
    # Not our child: wait until it is gone, so the next start is not a second instance.
    e2e_wait_ended "$launched" || fail "the menu's copy did not end"
    e2e_start_display
fi

# A copy of the folder started as a moved installation says where it came from, once.
moved="$E2E_DIR/moved place"
mkdir -p "$moved"
cp -a "$old/tovimar" "$old/tovimar-app" "$old/install.json" "$old/Data" "$moved/"
(cd "$moved" && exec ./tovimar "--finish-relocate=$old") >"$E2E_DIR/moved.out" 2>&1 &
E2E_APP_PID=$!
E2E_APP_DIR="$moved"
notice="Install moved. You may delete the old directory after verifying: $old"
e2e_wait_said "$notice" || fail "no relocation notice"
[[ -n "$(e2e_find_window)" ]] || fail "no moved window"
e2e_shot "$shots/install-moved-notice.png"
grep -q "\"InstallDir\": \"$moved\"" "$XDG_STATE_HOME/tovimar/registration.json" ||
    fail "registration: $(cat "$XDG_STATE_HOME/tovimar/registration.json")"
grep -q "Exec=\"$moved/tovimar\"" "$menu_entry" || fail "menu entry: $(cat "$menu_entry")"
e2e_stop

# The moved copy uninstalls itself with its data and leaves no folder; the old copy keeps Data.
(cd / && "$moved/tovimar" --uninstall --remove-user-data) || fail "--uninstall exited $?"
[[ ! -e "$moved" ]] || fail "moved folder left: $(ls -A "$moved")"
[[ ! -e "$menu_entry" && ! -e "$HOME/Desktop/tovimar.desktop" ]] || fail "desktop entries left"
[[ ! -e "$XDG_DATA_HOME/icons/hicolor/scalable/apps/tovimar.svg" ]] || fail "icon left"
echo "notes" >"$old/README.txt"
(cd / && "$old/tovimar" --uninstall) || fail "old --uninstall exited $?"
[[ -d "$old/Data" && -f "$old/README.txt" ]] || fail "old folder lost Data or README.txt"
[[ ! -e "$old/tovimar" && ! -e "$old/tovimar-app" && ! -e "$old/install.json" ]] ||
    fail "old folder kept program files: $(ls -A "$old")"

[[ $failures -eq 0 ]] || exit 1
echo "e2e install lifecycle: passed"
