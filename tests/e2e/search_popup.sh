#!/usr/bin/env bash
# Name search by its keys: Ctrl+F opens the search popup, "qzreport" lists the two hits from the
# index (the copy starts its own indexer in the run's runtime folder), Down and Enter reveal the
# second hit in the pane; `--emit cd search://…` makes the pane a search pane with both hits, which
# the bottom dock's "Search results" tab lists.
# The popup waits at most 1 s for the index, so the script lets the indexer the popup woke get
# ready before it types. Without a reachable indexer the popup says fd answered ("f" opens it),
# and without fd the walk.
# Screenshots go to $E2E_SHOTS when it is set.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../../scripts/e2e"
root="$(mktemp -d "${TMPDIR:-/tmp}/tovimar-search-XXXXXX")"
trap 'e2e_cleanup; rm -rf "$root"' EXIT
key_log() { cat "$E2E_APP_DIR"/Data/logs/pim-keys.log 2>/dev/null; }
shot() { if [[ -n "${E2E_SHOTS:-}" ]]; then mkdir -p "$E2E_SHOTS" && e2e_shot "$E2E_SHOTS/$1"; fi; }
# The whole needle at once (one search).
paste_needle() {
    printf qzreport | xclip -selection clipboard
    e2e_keys ctrl+v
}
# Waits for a key-log line holding $1, up to $2 seconds when given.
key_logged() { key_log | grep -qF -- "$1"; }
key_logged_saw() { printf 'a key log that ends:\n%s' "$(key_log | tail -n 3)"; }
wait_key_log() { E2E_WAIT_SECONDS="${2:-${E2E_WAIT_SECONDS:-30}}" e2e_wait key_logged "$1"; }
# The indexer of this run answers its status with "ready".
index_ready() {
    python3 - "$E2E_DIR/runtime/tovimar/indexer.sock" 2>/dev/null <<'PY'
import socket, struct, sys
s = socket.socket(socket.AF_UNIX)
s.settimeout(2)
s.connect(sys.argv[1])
s.sendall(struct.pack("<I", 1) + b"S")
length = struct.unpack("<I", s.recv(4))[0]
sys.exit(0 if s.recv(length).startswith(b"S\tready") else 1)
PY
}
tree="$root/tree"
mkdir -p "$tree/docs" "$tree/other"
echo one >"$tree/docs/qzreport-one.txt"
echo two >"$tree/other/qzreport-two.md"

# ---- the index answers; Down, Enter reveals the second hit ----
e2e_start "$1" "$tree"
e2e_keys ctrl+f
wait_key_log "== open_search_pop ==" || fail "Ctrl+F opened no popup"
E2E_WAIT_SECONDS=120 e2e_wait index_ready || fail "the indexer never said ready"
xdotool type --delay 80 qzreport
wait_key_log '== pop res q="qzreport"' 120 || fail "no answer for qzreport"
answer="$(key_log | grep -F '== pop res q="qzreport"' | tail -n 1)"
[[ "$answer" == *'Ok(("index", 2))'* ]] || fail "not two hits from the index: $answer"
shot search-index.png
e2e_keys Down Return
revealed_line() { e2e_app_log | grep -F '[nav]' | grep -F 'qzreport' | tail -n 1 || true; }
reveals_a_hit() {
    local line
    line="$(revealed_line)"
    [[ "$line" == *"to=$tree/docs/qzreport-one.txt"* || "$line" == *"to=$tree/other/qzreport-two.md"* ]]
}
e2e_wait reveals_a_hit || fail "Enter revealed no hit: $(revealed_line)"
shot search-revealed.png

# ---- a search pane by the bus ----
(cd "$E2E_APP_DIR" && ./tovimar --emit cd "search://qzreport?root=$tree") || fail "--emit cd failed"
e2e_wait_said "index search: 2 hits via index" || fail "the search pane did not list both hits"
shot search-pane.png
# The bottom dock's "Search results" tab lists the search pane's hits.
e2e_click toggle-bottom
e2e_wait e2e_shown bottom-dock || fail "toggle-bottom opened nothing"
e2e_click bd-tab-1
e2e_wait e2e_shown bd-hits || fail "the Search results tab shows no hits"
shot search-results-tab.png
e2e_cleanup

# ---- no indexer: its runtime folder belongs to someone else; fd answers ----
unusable_runtime() {
    mkdir -p "$E2E_DIR/runtime/tovimar"
    chown 65534:65534 "$E2E_DIR/runtime/tovimar"
}
e2e_before_start() { unusable_runtime; }
# Opens the popup with $1, pastes the needle and expects the answer of $2; screenshot $3.
expect_fallback() {
    e2e_keys "$1"
    wait_key_log "== open_search_pop ==" || fail "$1 opened no popup"
    paste_needle
    wait_key_log '== pop res q="qzreport"' 120 || fail "no $2 answer"
    answer="$(key_log | grep -F '== pop res q="qzreport"' | tail -n 1)"
    [[ "$answer" == *"Ok((\"$2 (index unavailable: index did not answer within 1 s)\""* ]] ||
        fail "$2 did not answer: $answer"
    shot "$3"
    e2e_cleanup
}
e2e_start "$1" "$tree"
expect_fallback f fd search-fd.png

# ---- no fd either: the walk answers ----
mkdir -p "$root/empty-bin"
E2E_APP_PATH="$root/empty-bin" e2e_start "$1" "$tree"
expect_fallback ctrl+f walker search-walker.png

[[ $failures -eq 0 ]] || exit 1
echo "e2e search popup: passed"
