# For end-to-end scripts (source after scripts/e2e): one made-up file served through the FUSE
# fixture (tests/support/fuse_file.cpp), whose reads the script holds or fails on cue.
#   fuse_file_mount BIN_DIR MOUNT NAME SIZE [fixture options…]  mounts it, or ends the script as
#       skipped (exit 77) with the reason where FUSE cannot be mounted here
#   fuse_file_said TEXT  how many lines of the fixture's output hold TEXT ("holding a read")
#   fuse_file_unmount    for the exit trap
fuse_file_skip() {
    echo "SKIP: $*"
    exit 77
}

fuse_file_mount() {
    local fixture="$1/tovimar-fuse-file" mount="$2" name="$3"
    shift 2
    [[ "$(id -u)" == 0 ]] || fuse_file_skip "mounting the FUSE fixture needs root"
    [[ -c /dev/fuse ]] || fuse_file_skip "there is no /dev/fuse"
    command -v fusermount3 >/dev/null || fuse_file_skip "fusermount3 is not installed (package fuse3)"
    [[ -x "$fixture" ]] || fuse_file_skip "$fixture was not built (package libfuse3-dev)"
    FUSE_FILE_MOUNT="$mount"
    FUSE_FILE_LOG="$(mktemp "${TMPDIR:-/tmp}/tovimar-fuse-file-XXXXXX")"
    "$fixture" "$mount" "$@" >"$FUSE_FILE_LOG" 2>&1 &
    FUSE_FILE_PID=$!
    local deadline=$((SECONDS + 30))
    until [[ -e "$mount/$name" ]]; do
        if ! kill -0 "$FUSE_FILE_PID" 2>/dev/null || ((SECONDS >= deadline)); then
            FUSE_FILE_PID=""
            fuse_file_skip "the FUSE fixture did not mount: $(cat "$FUSE_FILE_LOG")"
        fi
        sleep 0.05
    done
}

fuse_file_said() { grep -cF -- "$1" "$FUSE_FILE_LOG" || true; }

fuse_file_unmount() {
    if [[ -n "${FUSE_FILE_PID:-}" ]]; then
        fusermount3 -u "$FUSE_FILE_MOUNT" 2>/dev/null || fusermount3 -u -z "$FUSE_FILE_MOUNT" || true
        wait "$FUSE_FILE_PID" 2>/dev/null || true
        FUSE_FILE_PID=""
    fi
    rm -f "${FUSE_FILE_LOG:-}"
}
