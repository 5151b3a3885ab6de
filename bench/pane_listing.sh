#!/usr/bin/env bash
# Full-size run of the listing benchmarks: 100,000 files against `ls -l`, then re-sorts; then
# 10k, 100k and 1M files in a tmpfs against `find`, a sort change, a filter keystroke and the
# bytes per row at 1M.
# Usage: bench/pane_listing.sh [build folder]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build}"
unset TOVIMAR_BENCH_SMALL
exec "$build/bin/pane_listing_bench"
