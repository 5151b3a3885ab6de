#!/usr/bin/env bash
# The left dock in the real program: pinned groups and shortcuts from Data/app-settings.json
# open, navigate, drag into a group and take a swatch colour, each written back to the file; a
# hand edit and a deleted target show within 5 s; a loop image mounted during the run appears under
# Drives; the Tree tab opens a folder of 100,000 subfolders and scrolls; with an ntfs-3g drive
# whose daemon is stopped, expanding its folder and the probe leave the window responsive; the collapse button
# and "toggle-left" close and reopen the dock; a narrow window shows the rail. Screenshots in
# $E2E_SHOTS (default /tmp): left-dock-*.png.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../../scripts/e2e"
shots="${E2E_SHOTS:-/tmp}"
mounts=()
stopped_pid=""
cleanup() {
    [[ -n "$stopped_pid" ]] && kill -CONT "$stopped_pid" 2>/dev/null || true
    e2e_stop
    local m
    for m in "${mounts[@]}"; do umount -l "$m" 2>/dev/null || true; done
    e2e_cleanup
}
trap cleanup EXIT

settings() { cat "$E2E_APP_DIR/Data/app-settings.json"; }
scrolled() { ! grep -qP "^nav-[^\t]*/d000000\t" "$E2E_DIR/geometry"; }
json_check() { settings | python3 -c "import json,sys; t=json.load(sys.stdin); sys.exit(0 if ($1) else 1)"; }

e2e_before_start() {
    mkdir -p "$E2E_DIR/work/alpha" "$E2E_DIR/work/beta" "$E2E_APP_DIR/Data"
    echo doomed >"$E2E_DIR/work/doomed.txt"
    W="$E2E_DIR/work" python3 - "$E2E_APP_DIR/Data/app-settings.json" <<'PY'
import json, os, sys
w = os.environ["W"]
def s(i, path, d): return {"type": "shortcut", "id": i, "name": i, "path": path, "is_dir": d}
def g(i, kids, open_): return {"type": "group", "id": i, "name": i, "expanded": open_, "children": kids}
tree = [g("g1", [s("a", w + "/alpha", True)], False), s("b", w + "/beta", True),
        s("doomed", w + "/doomed.txt", False), g("g2", [], True)]
json.dump({"places_tree": tree, "apps_tree": []}, open(sys.argv[1], "w"), indent=2)
PY
}

e2e_start "$1"
cd "$E2E_APP_DIR"

# A click opens a group; a folder shortcut opens in the active pane.
e2e_click ld-g-g1
e2e_wait e2e_shown ld-s-a || fail "clicking g1 did not open it"
e2e_click ld-s-b
e2e_wait_logged "[nav] to=$E2E_DIR/work/beta" || fail "clicking b did not open its folder"
e2e_shot "$shots/left-dock-places.png"

# Drag b into g2 (the middle of its row): the file holds b inside g2.
read -r x y w h <<<"$(e2e_geometry ld-s-b)"
read -r gx gy gw gh <<<"$(e2e_geometry ld-g-g2)"
xdotool mousemove $((x + w / 2)) $((y + h / 2)) mousedown 1
for step in 1 2 3 4 5 6; do
    xdotool mousemove $((x + w / 2)) $((y + h / 2 + (gy - y) * step / 6))
    sleep 0.1  # paces the drag: each step reaches the dock as a move
done
xdotool mousemove $((gx + gw / 2)) $((gy + gh / 2))
e2e_shot "$shots/left-dock-drag-ghost.png"
e2e_wait e2e_shown left-dock-drag-ghost || fail "no ghost while dragging b"
# The ghost keeps its place beside the pointer as it moves, and goes with the release.
read -r ghost_x ghost_y _ <<<"$(e2e_geometry left-dock-drag-ghost)"
xdotool mousemove $((gx + gw / 2 + 20)) $((gy + gh / 2))
ghost_left_is() { [[ "$(e2e_geometry left-dock-drag-ghost | cut -d' ' -f1)" == "$1" ]]; }
e2e_wait ghost_left_is "$((ghost_x + 20))" ||
    fail "the ghost did not follow the pointer: $(e2e_geometry left-dock-drag-ghost) from $ghost_x $ghost_y"
xdotool mouseup 1
e2e_wait e2e_not_shown left-dock-drag-ghost || fail "the ghost stays after the drop"
e2e_wait json_check "[c['id'] for c in t['places_tree'][2]['children']] == ['b']" ||
    fail "dragging b into g2 did not rewrite the file: $(settings | head -c 600)"

# A swatch recolours g1.
e2e_click ld-g-g1 3
e2e_click dock-color
e2e_wait e2e_shown grp-color132 || fail "no swatch grid"
e2e_shot "$shots/left-dock-swatches.png"
e2e_click grp-color132
e2e_wait json_check "t['places_tree'][0].get('color') == '#4f82ab'" || fail "the swatch did not colour g1"

# A hand edit shows within 5 s; a deleted target is marked within 5 s.
python3 - Data/app-settings.json <<'PY'
import json, sys
t = json.load(open(sys.argv[1]))
t["places_tree"].append({"type": "shortcut", "id": "hand", "name": "hand", "path": "/", "is_dir": True})
json.dump(t, open(sys.argv[1], "w"), indent=2)
PY
e2e_wait e2e_shown ld-s-hand || fail "the hand edit did not show"
rm "$E2E_DIR/work/doomed.txt"
e2e_wait_logged "[dock] missing targets: 1" || fail "the deleted target was not marked"

# A loop image mounted during the run appears under Drives; the Tree tab opens 100,000
# subfolders on it and scrolls.
big="$E2E_DIR/big"
mkdir -p "$big"
truncate -s 512M "$E2E_DIR/big.img"
mkfs.ext4 -q -N 120000 "$E2E_DIR/big.img" 2>/dev/null || true
if mount -o loop "$E2E_DIR/big.img" "$big" 2>/dev/null; then
    mounts+=("$big")
    e2e_wait e2e_shown "drv-$big" || fail "the loop image did not appear under Drives"
    python3 -c "
import os, sys
base = sys.argv[1] + '/hundred-k'
os.mkdir(base)
for i in range(100000): os.mkdir(f'{base}/d{i:06d}')" "$big"
    ./tovimar --emit cd "$big/" || true
    e2e_wait_logged "[nav] to=$big/" || fail "the pane did not go to $big"
    e2e_click dock-tab-1
    e2e_click "nav-x-$big/hundred-k"
    e2e_wait e2e_shown "nav-$big/hundred-k/d000010" || fail "the 100,000 subfolders did not show"
    read -r tx ty tw th <<<"$(e2e_geometry left-nav-tree)"
    xdotool mousemove $((tx + tw / 2)) $((ty + th / 2))
    started=$(date +%s.%N)
    for _ in $(seq 40); do xdotool click 5; done
    e2e_wait scrolled || fail "the tree did not scroll"
    awk -v a="$started" -v b="$(date +%s.%N)" 'BEGIN { exit !(b - a < 20) }' || fail "scrolling took over 20 s"
    e2e_shot "$shots/left-dock-tree.png"
else
    echo "note: cannot mount a loop image here; the drive and 100,000-folder checks were skipped"
fi

# A stopped ntfs-3g daemon: its tree listing and the probe end, and the window keeps acting.
ntfs="$E2E_DIR/ntfs"
if command -v mkntfs >/dev/null && command -v ntfs-3g >/dev/null; then
    truncate -s 16M "$E2E_DIR/ntfs.img"
    mkntfs -F -Q "$E2E_DIR/ntfs.img" >/dev/null 2>&1
    mkdir -p "$ntfs"
    if ntfs-3g "$E2E_DIR/ntfs.img" "$ntfs" 2>/dev/null; then
        mounts+=("$ntfs")
        mkdir -p "$ntfs/sub/inner"
        echo x >"$ntfs/file.txt"
        e2e_click dock-tab-0
        e2e_wait e2e_shown "drv-$ntfs" || fail "the ntfs drive did not appear under Drives"
        ./tovimar --emit cd "$ntfs/" || true
        e2e_wait_logged "[nav] to=$ntfs/" || fail "the pane did not go to the ntfs drive"
        e2e_click dock-tab-1
        e2e_wait e2e_shown "nav-x-$ntfs/sub" || fail "the ntfs drive's tree did not list sub"
        stopped_pid=$(pgrep -f "ntfs-3g $E2E_DIR/ntfs.img" | head -n 1)
        kill -STOP "$stopped_pid"
        python3 - Data/app-settings.json "$ntfs/file.txt" <<'PY'
import json, sys
t = json.load(open(sys.argv[1]))
t["apps_tree"].append({"type": "shortcut", "id": "stuck", "name": "stuck", "path": sys.argv[2], "is_dir": False})
json.dump(t, open(sys.argv[1], "w"), indent=2)
PY
        e2e_wait_logged "[dock] missing targets: 2" || fail "the probe did not end on the stopped drive"
        e2e_click "nav-x-$ntfs/sub"
        e2e_click dock-tab-2
        e2e_wait e2e_shown left-dock-add-group || fail "the window stopped acting while the tree read the stopped drive"
        e2e_click dock-tab-0
        e2e_wait e2e_shown places-trash || fail "the window stopped acting after the tree's listing"
        e2e_shot "$shots/left-dock-stopped-drive.png"
        kill -CONT "$stopped_pid"
        stopped_pid=""
    fi
fi

# Collapse and toggle-left; a narrow window shows the rail.
e2e_click left-dock-collapse
e2e_wait e2e_not_shown left-dock || fail "collapse did not close the dock"
e2e_click toggle-left
e2e_wait e2e_shown left-dock-tabs || fail "toggle-left did not reopen the dock"
xdotool windowsize "$E2E_WINDOW" 880 700
e2e_wait e2e_shown rail-0 || fail "an 880 px window shows no rail"
e2e_shot "$shots/left-dock-rail.png"

[[ $failures -eq 0 ]] || exit 1
echo "e2e left dock: passed"
