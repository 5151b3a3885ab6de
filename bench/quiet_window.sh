# Sourced by the idle benchmarks with their arguments ([build folder] [seconds, default 60]), after
# they set `root`: sets `build` and `seconds`, runs the calling script again inside a network of
# its own, loads the e2e helpers, and offers `quiet_session`,
# which points both panes at a folder nothing else writes to, so that no refresh is a folder's
# doing.
build="$(cd "${1:-$root/build}" && pwd)"
seconds="${2:-60}"
if [[ -z "${E2E_PRIVATE_NET:-}" ]]; then
    exec "$root/scripts/e2e-isolated" bash "$0" "$build" "$seconds"
fi
source "$root/scripts/e2e"
trap e2e_cleanup EXIT

quiet_session() {
    mkdir -p "$E2E_DIR/quiet" "$E2E_APP_DIR/Data"
    printf '{"active_tab": 1, "next_tab_id": 2, "tabs": [{"id": 1, "title": "quiet", "pinned": false, "left_path": "%s/", "right_path": "%s/"}]}\n' \
        "$E2E_DIR/quiet" "$E2E_DIR/quiet" >"$E2E_APP_DIR/Data/session.json"
}
