#!/usr/bin/env bash
# On a 1920 × 1080 display the main window opens centred at 1440 × 900, titled "Tovimar", and
# "Tovimar [Chooser]" when it chooses for another program; each start's log begins with its boot
# line.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../../scripts/e2e"
trap e2e_cleanup EXIT
export E2E_SCREEN=1920x1080x24
failed=0
fail() { echo "FAIL: $*"; failed=1; }

e2e_start "$1"
eval "$(xdotool getwindowgeometry --shell "$E2E_WINDOW")"
[[ "$WIDTH" == 1440 && "$HEIGHT" == 900 ]] || fail "window is ${WIDTH}x${HEIGHT}"
[[ "$X" == 240 && "$Y" == 90 ]] || fail "window at $X,$Y, not centred"
[[ "$(xdotool getwindowname "$E2E_WINDOW")" == Tovimar ]] || fail "title $(xdotool getwindowname "$E2E_WINDOW")"
logs=("$E2E_APP_DIR"/Data/logs/monitor-*.log)
[[ -f "${logs[0]}" ]] || fail "no app log"
[[ "$(head -n 1 "${logs[0]}")" == *"[boot] log start pid="* ]] || fail "first log line: $(head -n 1 "${logs[0]}")"
e2e_cleanup

e2e_start "$1" --chooser-cwd /tmp
title="$(xdotool getwindowname "$E2E_WINDOW")"
[[ "$title" == "Tovimar [Chooser]" ]] || fail "chooser title $title"

[[ $failed == 0 ]] || exit 1
echo "e2e main window: 4 passed, 0 failed"
