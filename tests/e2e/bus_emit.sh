#!/usr/bin/env bash
# `--emit` hands its message to a listener on the first bus port and drops it as a file.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../../scripts/e2e"
trap e2e_cleanup EXIT
e2e_lock_bus_ports
e2e_prepare "$1"
cd "$E2E_APP_DIR"

python3 - "$E2E_DIR" <<'PY' &
import socket, sys, os
out = sys.argv[1]
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.bind(("127.0.0.1", 3721))
open(os.path.join(out, "listening"), "w").close()
s.settimeout(60)
data, _ = s.recvfrom(4096)
open(os.path.join(out, "received"), "wb").write(data)
PY
listener=$!
e2e_wait test -e "$E2E_DIR/listening" || fail "the listener did not bind the bus port"

./tovimar --emit=yank /tmp/x || fail "--emit exited with $?"
wait "$listener" || fail "listener got nothing"
[[ "$(cat "$E2E_DIR/received" 2>/dev/null)" == '{"kind":"yank","path":"/tmp/x"}' ]] ||
    fail "datagram: $(cat "$E2E_DIR/received" 2>/dev/null)"
[[ "$(cat Data/dds-drop/yank.ping)" == /tmp/x ]] || fail "yank.ping: $(cat Data/dds-drop/yank.ping)"

./tovimar --emit || fail "--emit alone exited with $?"
[[ -f Data/dds-drop/refresh.ping && ! -s Data/dds-drop/refresh.ping ]] || fail "no empty refresh.ping"

[[ $failures -eq 0 ]] || exit 1
echo "e2e bus emit: passed"
