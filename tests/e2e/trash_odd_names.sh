#!/usr/bin/env bash
# Names with a newline or bytes that are not UTF-8 go to the trash and Ctrl+Z brings them back
# byte for byte, under their own names and with their own content.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../../scripts/e2e"
trap e2e_cleanup EXIT
e2e_lock_bus_ports

e2e_start "$1"
cd "$E2E_APP_DIR"

work="$E2E_DIR/t"
mkdir -p "$work"
# name bytes (hex), so the shell never reads them
names=("6c696e65310a6c696e65322e747874" "636166e92e747874")
n=0
for hex in "${names[@]}"; do
    n=$((n + 1))
    path="$(python3 -c 'import os, sys
p = os.path.join(sys.argv[1].encode(), bytes.fromhex(sys.argv[2]))
open(p, "wb").write(b"content " + p)
sys.stdout.buffer.write(p)' "$work" "$hex")"
    ./tovimar --emit trash "$path" || fail "$hex: --emit trash exited with $?"
    e2e_wait_said "moved 1 item to recycle bin (Ctrl+Z to undo)" "$n" || fail "$hex: no recycle status"
    [[ "$(ls -A "$work" | wc -l)" == 0 ]] || fail "$hex: still in the folder"
    xdotool windowactivate --sync "$E2E_WINDOW" 2>/dev/null || true
    e2e_keys ctrl+z
    e2e_wait_said "undid delete of 1 item" "$n" || fail "$hex: no undo status"
    python3 - "$work" "$hex" <<'PY' || fail "$hex: not back byte for byte"
import os, sys
folder, name = sys.argv[1].encode(), bytes.fromhex(sys.argv[2])
assert os.listdir(folder) == [name], os.listdir(folder)
path = os.path.join(folder, name)
assert open(path, "rb").read() == b"content " + path
os.remove(path)
PY
done

[[ $failures -eq 0 ]] || exit 1
echo "e2e trash odd names: passed"
