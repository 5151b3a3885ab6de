#!/usr/bin/env bash
# With Tovimar running and listening on the bus, a second start hands over "reveal" and ends, a
# chooser start opens its own window, and a fatal signal leaves the panic log.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../../scripts/e2e"
trap e2e_cleanup EXIT
e2e_lock_bus_ports

e2e_start "$1"
cd "$E2E_APP_DIR"
drop=Data/dds-drop

# The running copy reads its drop folder as soon as its watch fires: it is held still meanwhile.
kill -STOP "$E2E_APP_PID"
./tovimar || fail "second start exited with $?"
[[ -f $drop/reveal.ping && ! -s $drop/reveal.ping ]] || fail "no empty reveal.ping"
rm -f $drop/reveal.ping
kill -CONT "$E2E_APP_PID"

# The running copy listens on the first bus port, so a path goes by datagram alone.
python3 -c 'import socket; socket.socket(socket.AF_INET, socket.SOCK_DGRAM).bind(("127.0.0.1", 3721))' \
    2>/dev/null && fail "the running copy does not listen on port 3721"
./tovimar "/My Files/a.txt" || fail "second start with a path exited with $?"
[[ ! -e $drop/reveal.ping ]] || fail "a path start wrote reveal.ping while the bus listens"

./tovimar --chooser-file "$E2E_DIR/chosen" >"$E2E_DIR/chooser.out" 2>&1 &
chooser=$!
two_windows() { [[ "$(e2e_visible_windows Tovimar | wc -l)" -ge 2 ]]; }
two_windows_saw() {
    local started=runs
    e2e_ended "$chooser" && started=ended
    echo "$(e2e_visible_windows Tovimar | wc -l) windows; the chooser start $started: $(cat "$E2E_DIR/chooser.out")"
}
e2e_wait two_windows || fail "the chooser start opened no window of its own"
kill "$chooser" 2>/dev/null || true
wait "$chooser" 2>/dev/null || true

kill -SEGV "$E2E_APP_PID"
status=0
wait "$E2E_APP_PID" || status=$?
E2E_APP_PID=""
[[ $status -eq $((128 + 11)) ]] || fail "exit status after SIGSEGV: $status"
panic=Data/logs/tovimar-panic.log
[[ "$(head -n 2 $panic 2>/dev/null)" == $'?:0:0\nfatal signal SIGSEGV' ]] ||
    fail "panic log: $(head -n 2 $panic 2>/dev/null)"
grep -q tovimar $panic || fail "panic log has no backtrace frame of the program"
grep -q '\[panic\] fatal signal SIGSEGV @ ?' Data/logs/monitor-*.log || fail "no panic line"
grep -q '\[panic.bt\] ' Data/logs/monitor-*.log || fail "no panic.bt line"

[[ $failures -eq 0 ]] || exit 1
echo "e2e bus second instance: passed"
