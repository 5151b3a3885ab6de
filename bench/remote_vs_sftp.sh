#!/usr/bin/env bash
# Full-size run of the remote benchmark on the test server over loopback (needs root): a
# 10,000-entry folder listed by list_remote_dir on a new connection against `sftp -b` with
# `ls -l` (goal <= 1.2x), a 200 MB file downloaded and uploaded against plain scp (goal <= 1.1x),
# and the second listing of a 100-entry folder against the first (goal <= 20 %).
# Usage: bench/remote_vs_sftp.sh [build folder]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build}"
unset TOVIMAR_BENCH_SMALL
export TOVIMAR_TEST_BIN_DIR="$build/bin"
exec "$build/bin/remote_ops_bench"
