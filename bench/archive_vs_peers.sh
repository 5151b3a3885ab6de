#!/usr/bin/env bash
# Our Extract (through the extract child) and Compress jobs against bsdtar, unzip and zip, and the
# first rows of a 100,000-entry ZIP opened in a pane. The tree (4 files of 256 MiB random, 20,000
# text files), its ZIP and its .tar.gz are made once and kept. Each timed row runs RUNS times per
# tool, alternating, page cache warm, with an untimed sync and removal between runs; it prints
# each tool's commands, the machine's load before and after the row, the medians and ours / theirs.
# Usage: [RUNS=n] bench/archive_vs_peers.sh [build folder]   (RUNS: timed runs per tool, 5)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
tool="$build/bin/archive_jobs_bench"
data="$build/bench-data/archive"
runs="${RUNS:-5}"

[[ -x "$tool" ]] || { echo "build $tool first (scripts/build)"; exit 1; }
for program in bsdtar unzip zip python3; do
    command -v "$program" >/dev/null || { echo "$program is needed (scripts/packages.txt)"; exit 1; }
done

if [[ ! -f "$data/.complete" ]]; then
    echo "making the tree, its ZIP and a 100,000-entry ZIP in $data (once)…"
    rm -rf "$data"
    mkdir -p "$data/tree/big"
    for i in 1 2 3 4; do head -c $((256 << 20)) /dev/urandom >"$data/tree/big/file$i.bin"; done
    python3 - "$data/tree/text" "$data/many.zip" <<'PY'
import os, random, sys, zipfile
random.seed(27)
words = "archive folder entry extract compress deflate pane listing zip tree".split()
for i in range(20000):
    folder = os.path.join(sys.argv[1], "d%03d" % (i % 200))
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "f%05d.txt" % i), "w") as out:
        out.write(" ".join(random.choice(words) for _ in range(random.randint(20, 2000))))
with zipfile.ZipFile(sys.argv[2], "w") as z:
    for i in range(100000):
        z.writestr("top%02d/sub%03d/e%06d.txt" % (i % 40, i % 300, i), "x")
PY
    (cd "$data" && zip -r -6 -q tree.zip tree && bsdtar -czf tree.tar.gz tree)
    touch "$data/.complete-tgz"
    touch "$data/.complete"
fi

if [[ ! -f "$data/.complete-tgz" ]]; then
    (cd "$data" && bsdtar -czf tree.tar.gz tree)
    touch "$data/.complete-tgz"
fi

now_ns() { date +%s%N; }
timed() {
    local start end
    start=$(now_ns)
    "$@" >/dev/null 2>&1
    end=$(now_ns)
    awk -v s="$start" -v e="$end" 'BEGIN { printf "%.3f\n", (e - s) / 1e9 }'
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
file_totals() { find "$1" -type f -printf '%s\n' | awk '{ n++; b += $1 } END { print n, b }'; }

out="$data/out"
tree_totals="$(file_totals "$data/tree")"
check_tree() {
    local got
    got="$(file_totals "$out/tree")"
    [[ "$got" == "$tree_totals" ]] || { echo "incomplete extraction: $got, want $tree_totals"; exit 1; }
}
check_zip() { unzip -tqq "$1" >/dev/null || { echo "broken archive $1"; exit 1; }; }

# Extraction runs the way the Extract job runs it: in the program's extract child, with its limits.
ours_extract() { "$build/bin/tovimar-app" --extract-archive "$data/tree.zip" "$out" $((1 << 30)) 600 | grep -qx done; }
bsdtar_extract() { mkdir -p "$out" && bsdtar -xf "$data/tree.zip" -C "$out"; }
ours_extract_tgz() { "$build/bin/tovimar-app" --extract-archive "$data/tree.tar.gz" "$out" $((1 << 30)) 600 | grep -qx done; }
bsdtar_extract_tgz() { mkdir -p "$out" && bsdtar -xf "$data/tree.tar.gz" -C "$out"; }
unzip_extract() { unzip -q "$data/tree.zip" -d "$out"; }
ours_compress() { mkdir -p "$out" && TOVIMAR_COMPRESS_FROM="$data/tree" TOVIMAR_COMPRESS_TO="$out/x.zip" "$tool" --benchmark_filter=CompressZip; }
zip_compress() { mkdir -p "$out" && (cd "$data" && zip -r -6 -q "$out/x.zip" tree); }
bsdtar_compress() { mkdir -p "$out" && bsdtar -a -cf "$out/x.zip" --options zip:compression-level=6 -C "$data" tree; }

# The commands a tool function runs, on one line.
commands_of() { declare -f "$1" | sed '1,2d;$d' | tr -s ' \n' ' '; }
load() { echo "load: $(uptime | sed 's/.*load average/load average/')"; }

# One row: $1 label, $2 checker, then the tool functions (ours first).
row() {
    local label="$1" check="$2" name times median_ours
    shift 2
    for name in "$@"; do printf '  %-18s %s\n' "$name" "$(commands_of "$name")"; done
    load
    declare -A all
    for ((run = 1; run <= runs; run++)); do
        for name in "$@"; do
            rm -rf "$out"
            sync
            all[$name]+="$(timed "$name")"$'\n'
            if [[ "$check" == check_tree ]]; then check_tree; else check_zip "$out/x.zip"; fi
        done
    done
    rm -rf "$out"
    load
    median_ours=$(printf '%s' "${all[$1]}" | median)
    for name in "${@:2}"; do
        awk -v l="$label" -v n="${name%%_*}" -v o="$median_ours" -v t="$(printf '%s' "${all[$name]}" | median)" \
            'BEGIN { printf "%-10s ours %7.3f s   %-7s %7.3f s   ours/%s %.3f\n", l, o, n, t, n, o / t }'
    done
}

echo "$(nproc) processors; $(load)"
echo "build=$build tool=$tool data=$data out=$out"
echo "warming the page cache…"
cat "$data/tree.zip" "$data/tree.tar.gz" "$data/many.zip" >/dev/null
find "$data/tree" -type f -exec cat {} + >/dev/null
row "extract" check_tree ours_extract bsdtar_extract unzip_extract
row "tar.gz" check_tree ours_extract_tgz bsdtar_extract_tgz
row "compress" check_zip ours_compress zip_compress bsdtar_compress
echo "open a 100,000-entry ZIP in a pane:"
TOVIMAR_OPEN_ZIP="$data/many.zip" "$tool" --benchmark_filter=OpenArchivePane | grep 'first rows'
