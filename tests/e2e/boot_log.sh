#!/usr/bin/env bash
# The real program starts on a display, takes keys, shows its window and logs its start in the
# Data folder beside the copy.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../../scripts/e2e"
trap e2e_cleanup EXIT

e2e_start "$1"
e2e_keys ctrl+t Escape
shot="$E2E_DIR/shot.png"
e2e_shot "$shot"
[[ -s "$shot" ]] || { echo "screenshot is empty"; exit 1; }
[[ "$(head -c 8 "$shot" | od -An -tx1 | tr -d ' \n')" == 89504e470d0a1a0a ]] || {
    echo "screenshot is not a PNG"; exit 1; }

logs=("$E2E_APP_DIR"/Data/logs/monitor-*.log)
[[ -f "${logs[0]}" ]] || { echo "no app log in $E2E_APP_DIR/Data/logs"; exit 1; }
[[ "$(basename "${logs[0]}")" =~ ^monitor-[0-9]{8}-[0-9]{6}\.log$ ]] || {
    echo "bad log name ${logs[0]}"; exit 1; }
first="$(head -n 1 "${logs[0]}" | tr -d '\r')"
expected="[boot] log start pid=$E2E_APP_PID ${logs[0]}"
[[ "$first" == *"$expected" ]] || { echo "first line: $first"; echo "expected end: $expected"; exit 1; }
echo "e2e boot log: 1 passed, 0 failed"
