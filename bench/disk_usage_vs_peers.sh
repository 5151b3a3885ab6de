#!/usr/bin/env bash
# The disk-usage scan against du, ncdu and gdu on one drive: an ext4 loop image holding the
# 1,000,000-entry generated tree (bench/tree_generator.h), page cache warm, one run each. Our
# folder walk is measured against `du -sx` and `ncdu -x -o /dev/null` (goal: no slower), its peak
# RSS against ncdu browsing the same drive (goal: no more), and printed against `gdu -n -p -x`
# (parallel and holding its tree like ours, so its peak RSS is printed beside ours too). With an
# NTFS image
# in $TOVIMAR_DISK_BENCH_NTFS_IMAGE it also prints the file-table read against the walk of that
# image's ntfs-3g mount (goal: 0.25 of it or less). The image is made once in
# ${TOVIMAR_BENCH_DIR:-/var/tmp}/tovimar-disk-usage-bench and kept.
# Usage: bench/disk_usage_vs_peers.sh [build folder]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
tool="$build/bin/disk_usage_bench"
if [[ "$(id -u)" != 0 ]]; then
    echo "SKIP: the loop-mounted image needs root"
    exit 0
fi
for peer in du ncdu gdu python3 /usr/bin/time; do
    command -v "$peer" >/dev/null || { echo "SKIP: $peer not installed (scripts/packages.txt)"; exit 0; }
done
[[ -x "$tool" ]] || { echo "build $tool first (scripts/build)"; exit 1; }

dir="${TOVIMAR_BENCH_DIR:-/var/tmp}/tovimar-disk-usage-bench"
image="$dir/ext4.img"
mnt="$dir/mnt"
mkdir -p "$mnt"
if [[ ! -f "$image" ]]; then
    truncate -s 4G "$image.part"
    mkfs.ext4 -q -F -N 1300000 "$image.part"
    mv "$image.part" "$image"
fi
mountpoint -q "$mnt" || mount -o loop "$image" "$mnt"
trap 'umount "$mnt" 2>/dev/null || true' EXIT
echo "making or checking the tree in $mnt…"
TOVIMAR_DISK_BENCH_ROOT="$mnt" TOVIMAR_DISK_BENCH_MAKE=1 "$tool" --benchmark_filter=BM_DiskWalk \
    >/dev/null

# "seconds peak-kB" of one command.
measure() {
    /usr/bin/time -f "%e %M" -o "$dir/time.out" "$@" >/dev/null 2>&1
    cat "$dir/time.out"
}
# Our walk of a folder; `time` runs programs, not shell functions, so the root goes through env.
ours() { measure env TOVIMAR_DISK_BENCH_ROOT="$1" "$tool" --benchmark_filter=BM_DiskWalk; }
# "seconds peak-kB" of ncdu scanning a folder into its browser. ncdu's export streams entries out
# and holds no tree, so no program that shows the tree can match its memory; browsing, it holds
# its tree as ours does. It wants a terminal: python gives it one, quits it once the browser
# shows the total, and reads the child's peak RSS.
ncdu_browsing() {
    python3 - "$1" <<'PY'
import os, pty, select, sys, time
pid, fd = pty.fork()
if pid == 0:
    os.environ["TERM"] = "xterm"
    os.execvp("ncdu", ["ncdu", "-x", sys.argv[1]])
start, scanned, tail = time.time(), None, b""
while True:
    if select.select([fd], [], [], 0.2)[0]:
        try:
            tail = (tail + os.read(fd, 65536))[-4096:]
        except OSError:
            pass
        if scanned is None and b"Total disk usage" in tail:
            scanned = time.time() - start
            os.write(fd, b"q")
    done, _, usage = os.wait4(pid, os.WNOHANG)
    if done:
        break
print(f"{scanned or 0:.2f} {usage.ru_maxrss}")
PY
}

# Warm the cache, then one run each.
du -sx "$mnt" >/dev/null
read -r ours_s ours_kb <<<"$(ours "$mnt")"
read -r du_s du_kb <<<"$(measure du -sx "$mnt")"
read -r ncdu_s ncdu_kb <<<"$(measure ncdu -x -o /dev/null "$mnt")"
read -r gdu_s gdu_kb <<<"$(measure gdu -n -p -x "$mnt")"
read -r browse_s browse_kb <<<"$(ncdu_browsing "$mnt")"
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }
printf '%-32s %8s s %9s kB\n' ours "$ours_s" "$ours_kb" du "$du_s" "$du_kb" ncdu "$ncdu_s" \
    "$ncdu_kb" gdu "$gdu_s" "$gdu_kb" "ncdu (browsing, holds its tree)" "$browse_s" "$browse_kb"
echo "ours/du $(ratio "$ours_s" "$du_s") (goal <= 1.0), ours/ncdu $(ratio "$ours_s" "$ncdu_s")" \
    "(goal <= 1.0), ours/gdu $(ratio "$ours_s" "$gdu_s"), peak RSS ours/ncdu" \
    "$(ratio "$ours_kb" "$ncdu_kb") (goal <= 1.0), peak RSS ours/gdu $(ratio "$ours_kb" "$gdu_kb")," \
    "peak RSS ours/ncdu browsing $(ratio "$ours_kb" "$browse_kb") (goal <= 1.0)"
# ncdu's export streams the entries out and holds no tree, while ours, gdu's and ncdu's browser
# hold the whole tree for their views, so ncdu browsing is the peer our memory is held to. The
# machine's load changes every time here, so it is printed with them.
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"

if [[ -n "${TOVIMAR_DISK_BENCH_NTFS_IMAGE:-}" ]]; then
    ntfs_mnt="$dir/ntfs"
    mkdir -p "$ntfs_mnt"
    ntfs-3g -o ro "$TOVIMAR_DISK_BENCH_NTFS_IMAGE" "$ntfs_mnt"
    trap 'umount "$mnt" "$ntfs_mnt" 2>/dev/null || true' EXIT
    cat "$TOVIMAR_DISK_BENCH_NTFS_IMAGE" >/dev/null
    du -sx "$ntfs_mnt" >/dev/null
    read -r table_s _ <<<"$(measure "$tool" --benchmark_filter=BM_DiskFileTable)"
    read -r walk_s _ <<<"$(ours "$ntfs_mnt")"
    echo "NTFS file table ${table_s} s, walk of the mount ${walk_s} s:" \
        "table/walk $(ratio "$table_s" "$walk_s") (goal <= 0.25)"
fi
