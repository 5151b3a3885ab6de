# Sourced by the idle benchmarks with their arguments ([build folder] [seconds, default 60] …), after
# they set `root`: sets `build` and `seconds`, runs the calling script again inside a network of
# its own, loads the e2e helpers, and offers `quiet_session`,
# which points both panes at a folder nothing else writes to, so that no refresh is a folder's
# doing, `large_panes_session`, which points them at folders of 10,000 files, and `idle_cpu_ratio`, which measures the program's CPU time over wall time.
build="$(cd "${1:-$root/build}" && pwd)"
seconds="${2:-60}"
if [[ -z "${E2E_PRIVATE_NET:-}" ]]; then
    exec "$root/scripts/e2e-isolated" bash "$0" "$build" "$seconds" "${@:3}"
fi
source "$root/scripts/e2e"
trap e2e_cleanup EXIT

quiet_session() {
    mkdir -p "$E2E_DIR/quiet" "$E2E_APP_DIR/Data"
    printf '{"active_tab": 1, "next_tab_id": 2, "tabs": [{"id": 1, "title": "quiet", "pinned": false, "left_path": "%s/", "right_path": "%s/"}]}\n' \
        "$E2E_DIR/quiet" "$E2E_DIR/quiet" >"$E2E_APP_DIR/Data/session.json"
}

# Both panes on folders of 10,000 files each.
large_panes_session() {
    # The geometry dump e2e scripts read arms a timer after every paint; no user's copy has it.
    unset TOVIMAR_GEOMETRY_DUMP
    local side
    for side in left right; do
        mkdir -p "$E2E_DIR/$side"
        (cd "$E2E_DIR/$side" && seq -f "file-%05g.txt" 1 10000 | xargs touch)
    done
    mkdir -p "$E2E_APP_DIR/Data"
    printf '{"active_tab": 1, "next_tab_id": 2, "tabs": [{"id": 1, "title": "idle", "pinned": false, "left_path": "%s/", "right_path": "%s/"}]}\n' \
        "$E2E_DIR/left" "$E2E_DIR/right" >"$E2E_APP_DIR/Data/session.json"
}

# CPU clock ticks (user + system) the program has used.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$E2E_APP_PID/stat"; }

# Lets the program sit for `seconds` and prints its CPU time / wall time against the goal of 0.01.
idle_cpu_ratio() {
    local what="$1" hz before after start end
    hz="$(getconf CLK_TCK)"
    before="$(cpu_ticks)"
    start="$(date +%s.%N)"
    sleep "$seconds"
    after="$(cpu_ticks)"
    end="$(date +%s.%N)"
    awk -v b="$before" -v a="$after" -v hz="$hz" -v s="$start" -v e="$end" -v what="$what" 'BEGIN {
        cpu = (a - b) / hz; wall = e - s;
        printf "%s: %.3f s CPU over %.1f s wall = %.4f (goal <= 0.01; ratio %.2f)\n",
            what, cpu, wall, cpu / wall, cpu / wall / 0.01 }'
}
