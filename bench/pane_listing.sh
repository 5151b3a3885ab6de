#!/usr/bin/env bash
# Full-size run of the listing benchmark: 100,000 files against `ls -l`, then re-sorts.
# Usage: bench/pane_listing.sh [build folder]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build}"
unset TOVIMAR_BENCH_SMALL
exec "$build/bin/pane_listing_bench"
