#!/usr/bin/env bash
# Full-size run of the folder-watch benchmarks: the folder-size walk of a 400,000-entry tree
# against du, and the fingerprint of a 50,000-entry folder against find.
# Usage: bench/folder_watch.sh [build folder]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build}"
unset TOVIMAR_BENCH_SMALL
exec "$build/bin/folder_watch_bench"
