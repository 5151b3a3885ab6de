#!/usr/bin/env bash
# Dragging files with the real mouse. With the default setting a row dragged onto the other pane
# is copied, the ghost "drag-ghost" badged copy; onto a folder row of the same filesystem it
# moves, the badge turning to copy while Ctrl is held and back when it is let go, and the folder
# row is marked as the target only while the pointer is over it. Another program
# (tovimar-drop-peer) dragging a file over a folder row marks that row the same way until the
# pointer leaves, the drop lands or Escape cancels it (which drops nothing). With the setting "move": a row dragged onto the other pane
# shows "move to '…'" and moves; Ctrl held at the release copies; a row dragged out of the window
# lands in the other program as its file URI, logged as promoted and with the copy effect; that
# program dragging a file onto a pane has Tovimar move it while it is told Copy, so it never
# deletes anything itself. Screenshots go to $TOVIMAR_E2E_SHOTS when it is set.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../../scripts/e2e"
exe="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
peer="$(dirname "$exe")/tovimar-drop-peer"
peer_pid=""
# Room beside the window for the other program.
export E2E_SCREEN=2200x1000x24
cleanup() {
    [[ -n "$peer_pid" ]] && kill "$peer_pid" 2>/dev/null || true
    e2e_cleanup
}
trap cleanup EXIT

# "copy" (the default, no setting stored) or "move".
setting=copy
e2e_before_start() {
    src="$E2E_DIR/src"
    dst="$E2E_DIR/dst"
    mkdir -p "$src" "$dst" "$E2E_APP_DIR/Data" "$E2E_DIR/far"
    if [[ $setting == move ]]; then
        echo m >"$src/a-move.txt"
        echo c >"$src/b-copy.txt"
        echo o >"$src/c out %.txt"
        echo '{"cross_pane_drag": "move"}' >"$E2E_APP_DIR/Data/app-settings.json"
    else
        echo a >"$src/a.txt"
        mkdir -p "$dst/sub"
    fi
    echo i >"$E2E_DIR/far/in.txt"
    printf '{"active_tab":1,"next_tab_id":2,"tabs":[{"id":1,"title":"t","left_path":"%s/","right_path":"%s/"}]}' \
        "$src" "$dst" >"$E2E_APP_DIR/Data/session.json"
}

# The middle of an element: "x y". A guess at 0 0 would start a drag out of the window.
middle() {
    local x y w h
    e2e_wait e2e_shown "$1" || e2e_log "no element $1 on screen"
    read -r x y w h <<<"$(e2e_geometry "$1")"
    echo "$((x + w / 2)) $((y + h / 2))"
}

# Moves in eight steps from "x y" to "x y", whatever button is held.
glide() {
    local fx fy tx ty step
    read -r fx fy <<<"$1"
    read -r tx ty <<<"$2"
    for step in 1 2 3 4 5 6 7 8; do
        xdotool mousemove --sync $((fx + (tx - fx) * step / 8)) $((fy + (ty - fy) * step / 8))
        sleep 0.05  # paces the glide: each step reaches the window under it as a move
    done
}

# Presses on the row with this id and moves in steps to the point "x y", the button still held.
drag_row_to() {
    local from
    e2e_wait e2e_shown "$1" || { e2e_log "no row $1"; return 1; }
    from="$(middle "$1")"
    xdotool mousemove --sync ${from% *} ${from#* } mousedown 1
    glide "$from" "$2"
}

# Starts the other program ($@ after the mode) to the right of the window; waits for its window.
start_peer() {
    eval "$(xdotool getwindowgeometry --shell "$E2E_WINDOW")"
    peer_x=$((X + WIDTH + 40))
    peer_y=$((Y + 100))
    "$peer" "$@" "$peer_x" "$peer_y" >"$E2E_DIR/peer.out" 2>&1 &
    peer_pid=$!
    timeout 30 xdotool search --sync --onlyvisible --name drop-peer >/dev/null ||
        { e2e_log "the other program showed no window"; return 1; }
}
# How many times the other program said this line.
peer_said() { grep -cxF -- "$1" "$E2E_DIR/peer.out" 2>/dev/null || true; }
peer_said_more() { [[ "$(peer_said "$1")" -gt "$2" ]]; }
# How many times a target under its drag took it (with either action).
peer_offers() { grep -cxE 'offered (copy|move)' "$E2E_DIR/peer.out" 2>/dev/null || true; }
peer_offers_more() { [[ "$(peer_offers)" -gt "$1" ]]; }
# Presses in the other program's window and moves a little until its drag has started: a press
# that came before its window took input is tried again.
peer_drag_start() {
    local before try
    before="$(peer_said dragging)"
    for try in 1 2 3; do
        xdotool mousemove --sync $((peer_x + 150)) $((peer_y + 150)) mousedown 1
        xdotool mousemove --sync $((peer_x + 156)) $((peer_y + 150))
        E2E_WAIT_SECONDS=5 e2e_wait peer_said_more dragging "$before" && return 0
        xdotool mouseup 1
    done
    e2e_log "the other program started no drag: $(cat "$E2E_DIR/peer.out")"
    return 1
}
stop_peer() {
    kill "$peer_pid" 2>/dev/null || true
    wait "$peer_pid" 2>/dev/null || true
    peer_pid=""
}
file_has() { grep -qF -- "$2" "$1" 2>/dev/null; }
# The right pane's empty area, below its rows.
right_empty() {
    local rx ry rw rh
    read -r rx ry rw rh <<<"$(e2e_geometry pane-root-mid-right)"
    echo "$((rx + rw / 5)) $((ry + rh * 2 / 3))"
}

# ---- the default setting copies between panes; a folder row follows the filesystem ----
e2e_start "$exe"
e2e_wait e2e_shown mid-left-row-0 || fail "the left pane shows no rows"
e2e_wait e2e_shown mid-right-row-0 || fail "the right pane shows no sub folder"
target="$(right_empty)"
drag_row_to mid-left-row-0 "$target"
e2e_wait e2e_shown drag-ghost-copy || fail "the ghost does not show a copy onto the other pane"
shot drag-ghost-copy-default
xdotool mouseup 1
e2e_wait test -f "$dst/a.txt" || fail "the default drag copied nothing"
[[ -f "$src/a.txt" ]] || fail "the default drag took the source away"
e2e_wait e2e_not_shown drag-ghost || fail "the ghost stays after the drop"

# The copy lands below the sub folder, which stays the first row.
sub="$(middle mid-right-row-0)"
drag_row_to mid-left-row-0 "$sub"
e2e_wait e2e_shown "mid-right-row-0#drop" || fail "the folder row under the pointer is not marked"
e2e_wait e2e_shown drag-ghost-move || fail "onto a folder of the same filesystem the ghost does not say move"
shot drag-onto-folder-move
xdotool keydown ctrl
e2e_wait e2e_shown drag-ghost-copy || fail "Ctrl pressed during the drag did not turn the ghost to copy"
shot drag-onto-folder-ctrl
xdotool keyup ctrl
e2e_wait e2e_shown drag-ghost-move || fail "Ctrl let go did not turn the ghost back to move"
glide "$sub" "$target"
e2e_wait e2e_not_shown "mid-right-row-0#drop" || fail "the folder row stays marked after the pointer left it"
e2e_wait e2e_shown drag-ghost-copy || fail "back over the pane the ghost does not say copy"
glide "$target" "$sub"
e2e_wait e2e_shown "mid-right-row-0#drop" || fail "the folder row is not marked again"
xdotool mouseup 1
e2e_wait test -f "$dst/sub/a.txt" || fail "the drop onto the folder row moved nothing"
e2e_wait test '!' -e "$src/a.txt" || fail "the drop onto the folder row did not move"
e2e_wait e2e_not_shown "mid-right-row-0#drop" || fail "the folder row stays marked after the drop"

# Another program's drag over the folder row marks it until the pointer leaves or it drops.
start_peer send "$E2E_DIR/far/in.txt" "$E2E_DIR/answer"
peer_drag_start
glide "$((peer_x + 156)) $((peer_y + 150))" "$sub"
e2e_wait e2e_shown "mid-right-row-0#drop" || fail "another program's drag does not mark the folder row"
shot drop-peer-over-folder
glide "$sub" "$target"
e2e_wait e2e_not_shown "mid-right-row-0#drop" || fail "the mark stays after another program's drag left the row"
glide "$target" "$sub"
e2e_wait e2e_shown "mid-right-row-0#drop" || fail "another program's drag does not mark the row again"
glide "$sub" "$((peer_x + 150)) $((peer_y + 150))"
e2e_wait e2e_not_shown "mid-right-row-0#drop" || fail "the mark stays after another program's drag left the window"
glide "$((peer_x + 150)) $((peer_y + 150))" "$target"
xdotool mouseup 1
e2e_wait test -f "$dst/in.txt" || fail "the file dropped from the other program did not arrive"
[[ -f "$E2E_DIR/far/in.txt" ]] || fail "the setting copies, but the source went"
e2e_wait test -s "$E2E_DIR/answer" || fail "the other program got no answer"

# Escape cancels another program's drag over the folder row: the mark goes, nothing lands.
rm -f "$E2E_DIR/answer"
peer_drag_start
glide "$((peer_x + 156)) $((peer_y + 150))" "$sub"
e2e_wait e2e_shown "mid-right-row-0#drop" || fail "another program's second drag does not mark the row"
xdotool key Escape
e2e_wait file_has "$E2E_DIR/answer" ignore ||
    fail "Escape did not cancel the other program's drag: $(cat "$E2E_DIR/answer" 2>/dev/null)"
e2e_wait e2e_not_shown "mid-right-row-0#drop" || fail "the folder row stays marked after the drag was cancelled"
xdotool mouseup 1
shot drop-peer-cancelled
# Nothing shows that a copy will not come: one that would gets a second to land.
sleep 1
[[ ! -e "$dst/sub/in.txt" ]] || fail "a cancelled drag from another program dropped its file"
stop_peer
cleanup
setting=move

# ---- the setting "move" ----
e2e_start "$exe"
e2e_wait e2e_shown mid-left-row-1 || fail "the left pane shows no rows"
target="$(right_empty)"

drag_row_to mid-left-row-0 "$target"
e2e_wait e2e_shown drag-ghost-move || fail "no drag ghost saying move while dragging"
shot drag-ghost-move
xdotool mouseup 1
e2e_wait test -f "$dst/a-move.txt" || fail "the drag moved nothing"
e2e_wait test '!' -e "$src/a-move.txt" || fail "the drag copied instead of moving"
e2e_wait e2e_not_shown drag-ghost || fail "the ghost stays after the drop"

# The left pane lists two rows once its watcher saw the move: b-copy.txt first.
e2e_wait e2e_not_shown mid-left-row-2 || fail "the left pane still lists the moved file"
drag_row_to mid-left-row-0 "$target"
xdotool keydown ctrl
e2e_wait e2e_shown drag-ghost-copy || fail "Ctrl during the drag did not turn the ghost to copy"
shot drag-ghost-copy
xdotool mouseup 1
xdotool keyup ctrl
e2e_wait test -f "$dst/b-copy.txt" || fail "a drag with Ctrl copied nothing"
[[ -f "$src/b-copy.txt" ]] || fail "a drag with Ctrl took the source away"

# Out of the window: the remaining rows are b-copy.txt and "c out %.txt".
start_peer receive "$E2E_DIR/received"
e2e_wait e2e_shown mid-left-row-1 || fail "the left pane lost its rows"
drag_row_to mid-left-row-1 "$((peer_x + 150)) $((peer_y + 150))"
xdotool mousemove --sync $((peer_x + 160)) $((peer_y + 150))
e2e_wait peer_said_more entered 0 || fail "the drag never came over the other program"
shot drag-out
xdotool mouseup 1
e2e_wait test -s "$E2E_DIR/received" || fail "the other program received nothing"
file_has "$E2E_DIR/received" "file://$src/c%20out%20%25.txt" ||
    fail "the other program received: $(cat "$E2E_DIR/received" 2>/dev/null)"
e2e_wait e2e_logged "[drag] promoted 1 item(s) to native drag" || fail "no promoted line"
e2e_wait e2e_logged "[drag] external drop effect=1" || fail "no effect line: $(e2e_app_log | grep drag)"
[[ -f "$src/c out %.txt" ]] || fail "the file dragged out was removed"
stop_peer

# Into a pane: the setting moves, the other program is told Copy.
start_peer send "$E2E_DIR/far/in.txt" "$E2E_DIR/answer"
peer_drag_start
offered="$(peer_offers)"
glide "$((peer_x + 156)) $((peer_y + 150))" "$target"
e2e_wait peer_offers_more "$offered" || fail "the pane took no drop: $(cat "$E2E_DIR/peer.out")"
xdotool mouseup 1
e2e_wait test -f "$dst/in.txt" || fail "the file dropped from the other program did not arrive"
e2e_wait test '!' -e "$E2E_DIR/far/in.txt" || fail "the setting moves, but the source stayed"
e2e_wait test -s "$E2E_DIR/answer" || fail "the other program got no answer"
[[ "$(cat "$E2E_DIR/answer" 2>/dev/null)" == copy ]] ||
    fail "the other program was told $(cat "$E2E_DIR/answer" 2>/dev/null), not copy"
stop_peer

[[ $failures -eq 0 ]] || exit 1
echo "drag_drop: ok"
