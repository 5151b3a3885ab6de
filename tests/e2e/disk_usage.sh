#!/usr/bin/env bash
# Disk usage over a loop-mounted ext4 drive the script fills: the toolbar's "scan" opens the
# preview dock in its Disk usage mode; "disk-scan-drive-pick" chooses the drive, whose first
# level shows at once; "disk-scan-start" scans it (the status line shows, the size columns fill
# in); a click on a folder row lists its entries below it and a second click folds them away.
# Needs root for the loop mount; skips otherwise. Screenshots go to $TOVIMAR_E2E_SHOTS (default:
# a temp folder) for the developer to look at.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../../scripts/e2e"
export E2E_SCREEN=1600x1000x24
if [[ "$(id -u)" != 0 ]] || ! command -v mkfs.ext4 >/dev/null; then
    echo "SKIP: the loop-mounted drive needs root and mkfs.ext4"
    exit 0
fi
shots="${TOVIMAR_E2E_SHOTS:-$(mktemp -d "${TMPDIR:-/tmp}/disk-usage-shots-XXXXXX")}"
mkdir -p "$shots"
failed=0
fail() { echo "FAIL: $*"; failed=1; }

work="$(mktemp -d "${TMPDIR:-/tmp}/disk-usage-XXXXXX")"
drive="$work/drive"
mkdir -p "$drive"
cleanup() {
    e2e_cleanup
    umount -l "$drive" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
truncate -s 96M "$work/drive.img"
mkfs.ext4 -q -F "$work/drive.img"
mount -o loop "$work/drive.img" "$drive" || { echo "SKIP: loop mount refused"; exit 0; }
rmdir "$drive/lost+found"
# Three folders of different weight: films (24 MiB), photos (6 MiB in 300 files), notes.
mkdir -p "$drive/films" "$drive/photos/2024" "$drive/notes"
head -c $((24 << 20)) /dev/zero >"$drive/films/long.mkv"
for i in $(seq 300); do head -c 20480 /dev/zero >"$drive/photos/2024/p$i.jpg"; done
for i in $(seq 5); do echo "note $i" >"$drive/notes/n$i.txt"; done
sync

e2e_start "$1" "$drive"
xdotool windowmove --sync "$E2E_WINDOW" 0 0
xdotool windowsize --sync "$E2E_WINDOW" 1600 960
e2e_wait e2e_settled scan || fail "no toolbar scan button at rest"
shot() { e2e_shot "$shots/$1.png"; }
# Pixels that differ between two shots inside an element's box.
diff_in() {
    local x y w h
    read -r x y w h <<<"$(e2e_geometry "$1")"
    compare -metric AE -crop "${w}x${h}+${x}+${y}" "$shots/$2.png" "$shots/$3.png" null: 2>&1 || true
}
rows_shown() { e2e_shown "disk-scan-row-$(($1 - 1))" && ! e2e_shown "disk-scan-row-$1"; }

e2e_click scan || fail "no toolbar scan button"
e2e_wait_said "Disk usage: right panel" || fail "scan did not open Disk usage"
e2e_wait e2e_shown right-disk-body || fail "no Disk usage body"
e2e_wait e2e_shown disk-scan-row-0 || fail "no root row"
shot opened

e2e_click disk-scan-drive-pick || fail "no drive picker"
e2e_wait e2e_shown "disk-scan-drive-$drive" || fail "the drive menu does not list $drive"
shot drive-menu
e2e_click "disk-scan-drive-$drive"
# The root row and its three folders.
e2e_wait rows_shown 4 || fail "the drive's first level is not shown"
shot drive-listed

e2e_click disk-scan-start || fail "no start button"
e2e_shot_now "$shots/scanning.png"
e2e_wait e2e_shown disk-scan-progress || fail "no status line after start"
sized() { shot scanned && [[ "$(diff_in disk-scan-tree drive-listed scanned)" != 0 ]]; }
e2e_wait sized || fail "the scan showed no sizes"

# films, photos, notes by size: photos is row 2; its one folder shows below it.
e2e_click disk-scan-row-2
e2e_wait rows_shown 5 || fail "the folder row did not expand"
shot expanded
e2e_click disk-scan-row-2
e2e_wait rows_shown 4 || fail "the second click did not collapse"
shot collapsed

echo "screenshots: $shots"
e2e_stop
exit "$failed"
