#!/usr/bin/env bash
# Full-size run of the preview benchmark (1 GiB text, 100,000-page PDF, 10-hour video, 2 GiB
# files; several minutes, about 1.1 GiB in the temp folder). Prints the ratios against the goals.
# Usage: bench/preview_bench.sh [build folder]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build}"
unset TOVIMAR_BENCH_SMALL
exec "$build/bin/preview_bench"
