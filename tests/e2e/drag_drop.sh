#!/usr/bin/env bash
# Dragging files with the real mouse: a row dragged onto the other pane shows the ghost
# "drag-ghost" with "move to '…'" and moves the file; Ctrl held at the release copies. With
# another program (tovimar-drop-peer) beside the window: a row dragged out of the window lands
# there as its file URI, logged as promoted and with the copy effect; that program dragging a file
# onto a pane has Tovimar move it (the setting says move) while it is told Copy, so it never
# deletes anything itself. Screenshots go to $E2E_SHOTS when it is set.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../../scripts/e2e"
exe="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
peer="$(dirname "$exe")/tovimar-drop-peer"
peer_pid=""
# Room beside the window for the other program.
export E2E_SCREEN=2200x1000x24
shot() { if [[ -n "${E2E_SHOTS:-}" ]]; then mkdir -p "$E2E_SHOTS" && e2e_shot "$E2E_SHOTS/$1"; fi; }
not_shown() { ! e2e_shown "$1"; }
log_has() { e2e_app_log | grep -qF -- "$1"; }
cleanup() {
    [[ -n "$peer_pid" ]] && kill "$peer_pid" 2>/dev/null || true
    e2e_cleanup
}
trap cleanup EXIT

e2e_before_start() {
    src="$E2E_DIR/src"
    dst="$E2E_DIR/dst"
    mkdir -p "$src" "$dst" "$E2E_APP_DIR/Data"
    echo m >"$src/a-move.txt"
    echo c >"$src/b-copy.txt"
    echo o >"$src/c out %.txt"
    mkdir -p "$E2E_DIR/far"
    echo i >"$E2E_DIR/far/in.txt"
    echo '{"cross_pane_drag": "move"}' >"$E2E_APP_DIR/Data/app-settings.json"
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

# The left pane lists two rows once its watcher saw the move: b-copy.txt first.
e2e_wait not_shown mid-left-row-2 || fail "the left pane still lists the moved file"
drag_row_to mid-left-row-0 "$target"
xdotool keydown ctrl
xdotool mousemove --sync $(( ${target% *} + 3 )) "${target#* }"
sleep 0.3
shot drag-ghost-copy.png
xdotool mouseup 1
xdotool keyup ctrl
e2e_wait test -f "$dst/b-copy.txt" || fail "a drag with Ctrl copied nothing"
[[ -f "$src/b-copy.txt" ]] || fail "a drag with Ctrl took the source away"

# Starts the other program ($@ after the mode) to the right of the window; waits for its window.
start_peer() {
    eval "$(xdotool getwindowgeometry --shell "$E2E_WINDOW")"
    peer_x=$((X + WIDTH + 40))
    peer_y=$((Y + 100))
    "$peer" "$@" "$peer_x" "$peer_y" >"$E2E_DIR/peer.out" 2>&1 &
    peer_pid=$!
    timeout 30 xdotool search --sync --onlyvisible --name drop-peer >/dev/null ||
        { e2e_log "the other program showed no window"; return 1; }
    sleep 0.3
}
stop_peer() {
    kill "$peer_pid" 2>/dev/null || true
    wait "$peer_pid" 2>/dev/null || true
    peer_pid=""
}
file_has() { grep -qF -- "$2" "$1" 2>/dev/null; }

# Out of the window: the remaining rows are b-copy.txt and "c out %.txt".
start_peer receive "$E2E_DIR/received"
e2e_wait e2e_shown mid-left-row-1 || fail "the left pane lost its rows"
drag_row_to mid-left-row-1 "$((peer_x + 150)) $((peer_y + 150))"
sleep 0.3
xdotool mousemove --sync $((peer_x + 160)) $((peer_y + 150))
sleep 0.3
shot drag-out.png
xdotool mouseup 1
e2e_wait test -s "$E2E_DIR/received" || fail "the other program received nothing"
file_has "$E2E_DIR/received" "file://$src/c%20out%20%25.txt" ||
    fail "the other program received: $(cat "$E2E_DIR/received" 2>/dev/null)"
e2e_wait log_has "[drag] promoted 1 item(s) to native drag" || fail "no promoted line"
e2e_wait log_has "[drag] external drop effect=1" || fail "no effect line: $(e2e_app_log | grep drag)"
[[ -f "$src/c out %.txt" ]] || fail "the file dragged out was removed"
stop_peer

# Into a pane: the setting moves, the other program is told Copy.
start_peer send "$E2E_DIR/far/in.txt" "$E2E_DIR/answer"
read -r rx ry rw rh <<<"$(e2e_geometry pane-root-mid-right)"
xdotool mousemove --sync $((peer_x + 150)) $((peer_y + 150)) mousedown 1
for step in 1 2 3 4 5 6 7 8; do
    xdotool mousemove --sync $((peer_x + 150 - (peer_x + 150 - rx - rw / 2) * step / 8)) \
        $((peer_y + 150 + (ry + rh * 2 / 3 - peer_y - 150) * step / 8))
    sleep 0.05
done
sleep 0.3
xdotool mouseup 1
e2e_wait test -f "$dst/in.txt" || fail "the file dropped from the other program did not arrive"
e2e_wait test '!' -e "$E2E_DIR/far/in.txt" || fail "the setting moves, but the source stayed"
e2e_wait test -s "$E2E_DIR/answer" || fail "the other program got no answer"
[[ "$(cat "$E2E_DIR/answer" 2>/dev/null)" == copy ]] ||
    fail "the other program was told $(cat "$E2E_DIR/answer" 2>/dev/null), not copy"
stop_peer

[[ $failures -eq 0 ]] || exit 1
echo "drag_drop: ok"
