#!/usr/bin/env bash
# Name queries: `tovimar --indexer` against plocate and fd on the generated 1,000,000-entry tree
# (2,000 with TOVIMAR_BENCH_SMALL=1), on an ext4 loop image that this script makes, mounts and
# removes again; then the search popup, keystroke to rows, against `plocate -l 300`. Loop mounts
# need root: run by anyone else it says so and exits 0.
# Usage: bench/indexer_vs_plocate.sh [build folder]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
tool="$build/bin/indexer_query_bench"

if [[ "$(id -u)" -ne 0 ]]; then
    echo "skipped: the loop mount needs root"
    exit 0
fi
[[ -x "$tool" && -x "$build/bin/tovimar" ]] || { echo "build $build first (scripts/build)"; exit 1; }
command -v plocate >/dev/null && command -v fdfind >/dev/null || "$root/scripts/install-deps"

if [[ -n "${TOVIMAR_BENCH_SMALL:-}" ]]; then
    entries=2000 image_bytes=$((32 << 20))
else
    entries=1000000 image_bytes=$((3 << 30))
fi
work="$(mktemp -d /var/tmp/tovimar-indexer-bench.XXXXXX)"
mnt="$work/mnt"  # a name none of the needles matches
db="$work/plocate.db"
db_every="$work/plocate-every.db"
export XDG_RUNTIME_DIR="$work/run"
socket="$XDG_RUNTIME_DIR/tovimar/indexer.sock"
service=""

# Asks the service to end ("X", framed) and waits for it; kills it when it does not go.
stop_service() {
    [[ -n "$service" ]] || return 0
    if [[ -S "$socket" ]]; then
        python3 - "$socket" <<'PY' || true
import socket, struct, sys
s = socket.socket(socket.AF_UNIX)
s.settimeout(5)
s.connect(sys.argv[1])
s.sendall(struct.pack("<I", 1) + b"X")
s.recv(64)
PY
    fi
    for _ in $(seq 50); do
        kill -0 "$service" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$service" 2>/dev/null; then
        echo "the indexer did not end after X; killing it"
        kill -KILL "$service" || true
    fi
    wait "$service" 2>/dev/null || true
    service=""
}

cleanup() {
    stop_service
    if mountpoint -q "$mnt"; then umount "$mnt" || umount -l "$mnt"; fi
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

echo "making the ext4 image with $entries entries in $work…"
truncate -s "$image_bytes" "$work/volume.img"
mkfs.ext4 -q -F -N $((entries + entries / 5 + 1000)) "$work/volume.img"
mkdir -p "$mnt" "$work/app"
mkdir -m 0700 "$XDG_RUNTIME_DIR"
mount -o loop "$work/volume.img" "$mnt"
TOVIMAR_INDEXER_BENCH_TREE="$mnt" "$tool" >/dev/null
made=$(find "$mnt" -mindepth 1 -not -path "$mnt/lost+found" | wc -l)
[[ "$made" -eq "$entries" ]] || { echo "the tree has $made entries, not $entries"; exit 1; }
sync

echo "plocate databases (the tree; every volume, as the index holds them)…"
updatedb -l no -U "$mnt" -o "$db" --prunepaths '' --prunefs '' --prune-bind-mounts no
# The file systems updatedb.conf leaves out are those the index leaves out too.
updatedb -l no -U / -o "$db_every" --prunepaths '/proc /sys /dev /run' --prune-bind-mounts no

# A copy of the program, so that its Data folder lands in $work.
cp "$build/bin/tovimar" "$build/bin/tovimar-app" "$work/app/"
echo "starting tovimar --indexer (it indexes every fixed volume, \"/\" too)…"
setsid "$work/app/tovimar" --indexer </dev/null >"$work/indexer.log" 2>&1 &
service=$!
started=$SECONDS
until [[ -S "$socket" ]]; do
    kill -0 "$service" 2>/dev/null || { echo "the indexer ended:"; cat "$work/indexer.log"; exit 1; }
    sleep 0.1
done
until "$work/app/tovimar" --index-status | grep -qx 'indexer state: Some(Ready)'; do
    kill -0 "$service" 2>/dev/null || { echo "the indexer ended:"; cat "$work/indexer.log"; exit 1; }
    ((SECONDS - started < 1800)) || { echo "the indexer was not ready after 30 minutes"; exit 1; }
    sleep 1
done
echo "index ready after $((SECONDS - started)) s; load average $(cut -d' ' -f1-3 /proc/loadavg)"

TOVIMAR_INDEXER_BENCH_ROOT="$mnt" TOVIMAR_INDEXER_BENCH_DB="$db" \
    TOVIMAR_INDEXER_BENCH_DB_ALL="$db_every" TOVIMAR_INDEXER_BENCH_EXE="$work/app/tovimar" \
    "$tool" --benchmark_counters_tabular=false
echo "the search popup, keystroke to rows…"
TOVIMAR_INDEXER_BENCH_ROOT="$mnt" TOVIMAR_INDEXER_BENCH_DB="$db" \
    "$build/bin/search_popup_view_bench" --benchmark_counters_tabular=false
