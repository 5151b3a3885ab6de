#!/usr/bin/env bash
# Runs the volume-index benchmark pinned to one core; every row carries the machine's cores and
# RAM. The first full run makes the 1,000,000-entry images (a few minutes, needs root and
# /dev/fuse); later runs reuse them. Usage: bench/volume_index_bench.sh [build dir] [args…]
set -euo pipefail
build="${1:-build}"
shift || true
machine="cores=$(nproc) ram=$(awk '/MemTotal/ {printf "%.1fGiB", $2 / 1048576}' /proc/meminfo)"
# Warm the page cache so the parse rate is not a disk rate.
cat "${TOVIMAR_BENCH_DIR:-/var/tmp}/tovimar-volume-index-bench/ntfs/volume.img" >/dev/null 2>&1 || true
taskset -c 0 "$build/bin/volume_index_bench" "$@" 2>&1 | sed "s/\$/  [$machine]/"
