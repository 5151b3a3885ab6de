#!/usr/bin/env bash
# Start-up and idle memory against pcmanfm-qt and Thunar on one Xvfb display: each program is
# started fresh, the time from its start to the first window mapped on the screen is taken, and
# its resident memory (VmRSS) is read 5 s after its start. Five rounds, the three programs
# interleaved in each, after one untimed warm-up round; every program keeps its own HOME and
# settings across rounds and opens the same folder of 200 files; one session bus serves all. Prints the medians, the
# ratios (start: ours / the faster peer, goal <= 0.8; memory: ours / Thunar, goal <= 1.0), the
# command lines and the load. Everything (display, bus, programs) runs on the cores in
# TOVIMAR_BENCH_CPUS, "0,1" by default: builds keep off those two.
# Usage: bench/start_vs_peers.sh [build folder]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
rounds=5
for peer in pcmanfm-qt thunar Xvfb python3 dbus-daemon; do
    command -v "$peer" >/dev/null || { echo "SKIP: $peer not installed"; exit 0; }
done
[[ -x "$build/bin/tovimar" && -x "$build/bin/tovimar-app" ]] || {
    echo "build $build/bin/tovimar and tovimar-app first (scripts/build)"
    exit 1
}
cpus="${TOVIMAR_BENCH_CPUS:-0,1}"
if [[ -z "${E2E_PRIVATE_NET:-}" ]]; then
    exec taskset -c "$cpus" "$root/scripts/e2e-isolated" bash "$0" "$build"
fi
source "$root/scripts/e2e"
e2e_prepare "$build/bin/tovimar"
e2e_start_display
# pcmanfm-qt does not start without a session bus; one bus serves every start.
{ read -r DBUS_SESSION_BUS_ADDRESS && read -r bus_pid; } < <(dbus-daemon --session --fork \
    --print-address=1 --print-pid=1)
export DBUS_SESSION_BUS_ADDRESS
trap 'kill "$bus_pid" 2>/dev/null; e2e_cleanup' EXIT

shown="$E2E_DIR/shown"
mkdir -p "$shown"
for ((i = 0; i < 200; i++)); do printf 'file %d\n' "$i" >"$shown/file-$i.txt"; done
mkdir -p "$E2E_APP_DIR/Data"
printf '{"active_tab": 1, "next_tab_id": 2, "tabs": [{"id": 1, "title": "shown", "pinned": false, "left_path": "%s/", "right_path": "%s/"}]}\n' \
    "$shown" "$shown" >"$E2E_APP_DIR/Data/session.json"

# Each program's own HOME, kept across rounds, so only the first (untimed) start sets it up.
for name in tovimar pcmanfm-qt thunar; do mkdir -p "$E2E_DIR/homes/$name"; done

# "seconds-to-map rss-kB" of one start: the watcher selects the root window's map events before
# it starts the program, so no map is missed, and ends the program after the reading.
measure() {
    local name="$1"
    shift
    HOME="$E2E_DIR/homes/$name" XDG_CONFIG_HOME="$E2E_DIR/homes/$name/.config" \
        XDG_CACHE_HOME="$E2E_DIR/homes/$name/.cache" XDG_DATA_HOME="$E2E_DIR/homes/$name/.local/share" \
        python3 - "$@" <<'PY'
import ctypes, os, select, signal, subprocess, sys, time

x11 = ctypes.CDLL("libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
x11.XPending.argtypes = [ctypes.c_void_p]
x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
x11.XConnectionNumber.argtypes = [ctypes.c_void_p]
SUBSTRUCTURE_NOTIFY, MAP_NOTIFY = 1 << 19, 19

display = x11.XOpenDisplay(None)
x11.XSelectInput(display, x11.XDefaultRootWindow(display), SUBSTRUCTURE_NOTIFY)
x11.XSync(display, 0)
event = (ctypes.c_long * 24)()
start = time.monotonic()
child = subprocess.Popen(sys.argv[1:], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                         start_new_session=True)
mapped = None
while mapped is None and time.monotonic() - start < 30 and child.poll() is None:
    select.select([x11.XConnectionNumber(display)], [], [], 0.05)
    while x11.XPending(display):
        x11.XNextEvent(display, event)
        # XMapEvent: type, serial, send_event, display, event, window, override_redirect
        if ctypes.c_int.from_buffer(event).value == MAP_NOTIFY and \
                ctypes.c_int.from_buffer(event, 48).value == 0 and mapped is None:
            mapped = time.monotonic() - start
rss = 0
if mapped is not None:
    time.sleep(max(0.0, 5.0 - (time.monotonic() - start)))
    with open(f"/proc/{child.pid}/status") as status:
        rss = next(int(line.split()[1]) for line in status if line.startswith("VmRSS:"))
try:
    os.killpg(child.pid, signal.SIGTERM)
    child.wait(5)
except subprocess.TimeoutExpired:
    os.killpg(child.pid, signal.SIGKILL)
    child.wait()
except ProcessLookupError:
    pass
print(f"{mapped if mapped is not None else -1:.3f} {rss}")
PY
}

ours_line=("$E2E_APP_DIR/tovimar")
pcmanfm_line=(pcmanfm-qt "$shown")
thunar_line=(thunar "$shown")
declare -A starts=() memories=()
for ((round = 0; round <= rounds; round++)); do
    for name in tovimar pcmanfm-qt thunar; do
        case "$name" in
            tovimar) read -r took kb <<<"$(cd "$E2E_APP_DIR" && measure tovimar "${ours_line[@]}")" ;;
            pcmanfm-qt) read -r took kb <<<"$(measure pcmanfm-qt "${pcmanfm_line[@]}")" ;;
            thunar) read -r took kb <<<"$(measure thunar "${thunar_line[@]}")" ;;
        esac
        [[ "$took" != -1.000 ]] || { echo "no window of $name appeared"; exit 1; }
        ((round == 0)) && continue
        starts[$name]+="$took "
        memories[$name]+="$kb "
    done
done

median() { tr ' ' '\n' | grep . | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
echo "commands: ${ours_line[*]} | ${pcmanfm_line[*]} | ${thunar_line[*]}"
echo "load: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc --all) cores; this run on cores $cpus"
for name in tovimar pcmanfm-qt thunar; do
    printf '  %-11s start s: %s  RSS kB at 5 s: %s\n' "$name" "${starts[$name]}" "${memories[$name]}"
done
ours_s=$(median <<<"${starts[tovimar]}")
pcmanfm_s=$(median <<<"${starts[pcmanfm-qt]}")
thunar_s=$(median <<<"${starts[thunar]}")
ours_kb=$(median <<<"${memories[tovimar]}")
thunar_kb=$(median <<<"${memories[thunar]}")
awk -v o="$ours_s" -v p="$pcmanfm_s" -v t="$thunar_s" 'BEGIN {
    f = p < t ? p : t
    printf "start to first window   ours %.3f s   pcmanfm-qt %.3f s   thunar %.3f s   ours/faster %.3f (goal <= 0.8)\n", o, p, t, o / f }'
awk -v o="$ours_kb" -v t="$thunar_kb" 'BEGIN {
    printf "idle RSS at 5 s         ours %d kB   thunar %d kB   ours/thunar %.3f (goal <= 1.0)\n", o, t, o / t }'
