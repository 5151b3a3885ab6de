#!/usr/bin/env bash
# Dragging files with the real mouse: a row dragged onto the other pane shows the ghost
# "drag-ghost" with "move to '…'" and moves the file; Ctrl held at the release copies. Screenshots
# go to $E2E_SHOTS when it is set.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../../scripts/e2e"
exe="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
shot() { if [[ -n "${E2E_SHOTS:-}" ]]; then mkdir -p "$E2E_SHOTS" && e2e_shot "$E2E_SHOTS/$1"; fi; }
not_shown() { ! e2e_shown "$1"; }
log_has() { e2e_app_log | grep -qF -- "$1"; }
trap e2e_cleanup EXIT

e2e_before_start() {
    src="$E2E_DIR/src"
    dst="$E2E_DIR/dst"
    mkdir -p "$src" "$dst" "$E2E_APP_DIR/Data"
    echo m >"$src/a-move.txt"
    echo c >"$src/b-copy.txt"
    printf '{"active_tab":1,"next_tab_id":2,"tabs":[{"id":1,"title":"t","left_path":"%s/","right_path":"%s/"}]}' \
        "$src" "$dst" >"$E2E_APP_DIR/Data/session.json"
}

# The middle of an element: "x y".
middle() {
    local x y w h
    read -r x y w h <<<"$(e2e_geometry "$1")"
    echo "$((x + w / 2)) $((y + h / 2))"
}

# Presses on the row with this id and moves in steps to the point "x y", the button still held.
drag_row_to() {
    local fx fy tx ty step
    e2e_wait e2e_shown "$1" || { e2e_log "no row $1"; return 1; }
    read -r fx fy <<<"$(middle "$1")"
    read -r tx ty <<<"$2"
    xdotool mousemove --sync "$fx" "$fy" mousedown 1
    for step in 1 2 3 4 5 6 7 8; do
        xdotool mousemove --sync $((fx + (tx - fx) * step / 8)) $((fy + (ty - fy) * step / 8))
        sleep 0.05
    done
}

e2e_start "$exe"
e2e_wait e2e_shown mid-left-row-1 || fail "the left pane shows no rows"

# The right pane's empty area, below its rows.
read -r rx ry rw rh <<<"$(e2e_geometry pane-root-mid-right)"
target="$((rx + rw / 5)) $((ry + rh * 2 / 3))"

drag_row_to mid-left-row-0 "$target"
e2e_wait e2e_shown drag-ghost || fail "no drag ghost while dragging"
sleep 0.3
shot drag-ghost-move.png
xdotool mouseup 1
e2e_wait test -f "$dst/a-move.txt" || fail "the drag moved nothing"
e2e_wait test '!' -e "$src/a-move.txt" || fail "the drag copied instead of moving"
e2e_wait not_shown drag-ghost || fail "the ghost stays after the drop"

# The left pane lists b-copy.txt alone once its watcher saw the move.
e2e_wait not_shown mid-left-row-1 || fail "the left pane still lists the moved file"
drag_row_to mid-left-row-0 "$target"
xdotool keydown ctrl
xdotool mousemove --sync $(( ${target% *} + 3 )) "${target#* }"
sleep 0.3
shot drag-ghost-copy.png
xdotool mouseup 1
xdotool keyup ctrl
e2e_wait test -f "$dst/b-copy.txt" || fail "a drag with Ctrl copied nothing"
[[ -f "$src/b-copy.txt" ]] || fail "a drag with Ctrl took the source away"

[[ $failures -eq 0 ]] || exit 1
echo "drag_drop: ok"
