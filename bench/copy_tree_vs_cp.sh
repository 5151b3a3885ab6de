#!/usr/bin/env bash
# Our copy_tree (or, with "paste", a whole paste job: conflict check, size walk, worker and
# outcome) against `cp -r` on one big tree, made once and kept: "wide" (the default) holds 4 files
# of 256 MiB and 30,000 files of 1-64 KiB in 1,000 folders, "mixed" 3 files of 500 MB and 10,000
# files of 1-16 KiB in 100 folders. Two rows: a copy on the same file system (the build folder's)
# and a copy into a tmpfs (across devices). Each row runs 5 times each, alternating, page cache
# warm, with an untimed sync and removal of the copy between runs; it prints the medians, the
# ratio ours / cp, both command lines and the load.
# Usage: bench/copy_tree_vs_cp.sh [build folder] [tmpfs folder] [copy|paste] [wide|mixed]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
tmpfs="${2:-/dev/shm}"
case "${3:-copy}" in
    copy) tool="$build/bin/copy_tree_bench" filter=CopyTree ;;
    paste) tool="$build/bin/paste_job_bench" filter=PasteJob ;;
    *) echo "third argument: copy or paste"; exit 1 ;;
esac
case "${4:-wide}" in
    wide) source_tree="$build/bench-data/copy-tree-source" big_files=4 big_bytes=$((256 << 20))
        small_files=30000 small_folders=1000 small_kib=64 ;;
    mixed) source_tree="$build/bench-data/copy-tree-mixed" big_files=3 big_bytes=500000000
        small_files=10000 small_folders=100 small_kib=16 ;;
    *) echo "fourth argument: wide or mixed"; exit 1 ;;
esac
runs=5

[[ -x "$tool" ]] || { echo "build $tool first (scripts/build)"; exit 1; }
if [[ "$(stat -c %d "$build")" == "$(stat -c %d "$tmpfs")" ]]; then
    echo "$tmpfs is on the build folder's file system; give a tmpfs folder as the second argument"
    exit 1
fi

if [[ ! -f "$source_tree/.complete" ]]; then
    echo "making the source tree in $source_tree (once)…"
    rm -rf "$source_tree"
    mkdir -p "$source_tree/big"
    for ((i = 1; i <= big_files; i++)); do
        head -c "$big_bytes" /dev/urandom >"$source_tree/big/file$i.bin"
    done
    python3 - "$source_tree/small" "$small_files" "$small_folders" "$small_kib" <<'PY'
import os, random, sys
random.seed(15)
base, files, folders, kib = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
for i in range(files):
    folder = os.path.join(base, "d%04d" % (i % folders))
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "f%05d.dat" % i), "wb") as out:
        out.write(os.urandom(random.randint(1, kib) * 1024))
PY
    touch "$source_tree/.complete"
fi

now_ns() { date +%s%N; }

# Prints the seconds one command took.
timed() {
    local start end
    start=$(now_ns)
    "$@" >/dev/null
    end=$(now_ns)
    awk -v s="$start" -v e="$end" 'BEGIN { printf "%.3f\n", (e - s) / 1e9 }'
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

ours() {
    TOVIMAR_COPY_FROM="$source_tree" TOVIMAR_COPY_TO="$1" "$tool" --benchmark_filter="$filter" 2>&1
}
theirs() { cp -r "$source_tree" "$1"; }

# Files and bytes of the files below $1.
file_totals() { find "$1" -type f -printf '%s\n' | awk '{ n++; b += $1 } END { print n, b }'; }

# Fails the run unless the copy at $1 holds as many files and bytes as the source.
check_copy() {
    local got
    got="$(file_totals "$1")"
    [[ "$got" == "$source_totals" ]] || { echo "incomplete copy at $1: $got, want $source_totals"; exit 1; }
}

# One row: $1 label, $2 folder the copies go into.
row() {
    local label="$1" into="$2" target ours_times="" cp_times="" ours_median cp_median
    target="$into/copy-tree-bench-target"
    rm -rf "$target"
    for ((run = 1; run <= runs; run++)); do
        sync
        ours_times+="$(timed ours "$target")"$'\n'
        check_copy "$target"
        sync
        rm -rf "$target"
        sync
        cp_times+="$(timed theirs "$target")"$'\n'
        check_copy "$target"
        sync
        rm -rf "$target"
    done
    echo "  $label runs, ours: $(echo $ours_times)   cp -r: $(echo $cp_times)"
    ours_median=$(printf '%s' "$ours_times" | median)
    cp_median=$(printf '%s' "$cp_times" | median)
    awk -v l="$label" -v o="$ours_median" -v c="$cp_median" \
        'BEGIN { printf "%-28s ours %7.3f s   cp -r %7.3f s   ours/cp %.3f\n", l, o, c, o / c }'
}

source_totals="$(file_totals "$source_tree")"
echo "ours: TOVIMAR_COPY_FROM=$source_tree TOVIMAR_COPY_TO=<target> $tool --benchmark_filter=$filter"
echo "cp:   cp -r $source_tree <target>"
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
echo "warming the page cache…"
find "$source_tree" -type f -exec cat {} + >/dev/null
row "same file system" "$build/bench-data"
row "into tmpfs (cross-device)" "$tmpfs"
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
