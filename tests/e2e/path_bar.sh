#!/usr/bin/env bash
# The path bar with real keys and clicks: g then Space edits the location with all of it marked,
# typing shows completions and Enter opens the typed folder; an https address is refused with
# the edit kept and Escape ends it; a completion row opens on a click; a chevron lists the
# folders beside its piece; the drive picker lists "/" with a fill bar; More → File tree opens
# the chain, h folds and l unfolds; F2 in the tree renames over the row.
# Screenshots go to $TOVIMAR_E2E_SHOTS when it is set.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../../scripts/e2e"
root="$(mktemp -d "${TMPDIR:-/tmp}/tovimar-pathbar-XXXXXX")"
trap 'e2e_cleanup; rm -rf "$root"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
shots="${TOVIMAR_E2E_SHOTS:-}"
shot() { if [[ -n "$shots" ]]; then mkdir -p "$shots" && e2e_shot "$shots/$1"; fi; }
navs() { e2e_app_log | grep -cF "[nav] $1" || true; }
navved() { [[ "$(navs "$1")" -ge "${2:-1}" ]]; }
wait_nav() { e2e_wait navved "$@"; }

work="$root/work"
mkdir -p "$work/alpha/beta/gamma" "$work/zeta"
echo report >"$work/alpha/beta/report.txt"
e2e_start "$1" "$work/alpha/beta"
sleep 0.5
# Where the left pane's path bar is drawn in a window of the default size.
eval "$(xdotool getwindowgeometry --shell "$E2E_WINDOW")"
bar_y=$((Y + 97))
click() { xdotool mousemove "$1" "$2" click 1; sleep 0.5; }
typed() { xdotool type --delay 40 "$1"; sleep 0.3; }

# ---- g Space: the location, all marked, is replaced by what is typed; Enter opens it ----
e2e_keys g space
typed "/usr/sh"
sleep 1
shot completions.png
typed "are"
e2e_keys Return
wait_nav "to=/usr/share" || fail "Enter on /usr/share opened nothing: $(e2e_app_log | grep -F '[nav]' | tail -n 3)"

# ---- an unsupported address keeps the edit; Escape ends it ----
e2e_keys g space
typed "https://x"
e2e_keys Return
e2e_wait_said "invalid path: unsupported address (https://x)" || fail "no unsupported-address status"
shot unsupported.png
e2e_keys Escape
e2e_keys g space
typed "$work"
e2e_keys Return
wait_nav "to=$work" || fail "after Escape a new edit did not open $work"

# ---- a completion row opens on a click ----
e2e_keys g space
typed "$work/z"
sleep 1
click $((X + 300)) $((Y + 130))
wait_nav "to=$work/zeta" || fail "the completion row did not open zeta"

# ---- the first chevron lists the folders beside /tmp; Down Enter opens the first ----
top_level() { e2e_app_log | tr -d '\r' | grep -cE '\[nav\] to=/[^/]+/$' || true; }
opened_top_level() { [[ "$(top_level)" -ge 1 ]]; }
click $((X + 377)) "$bar_y"
sleep 0.5
shot siblings.png
e2e_keys Down Return
e2e_wait opened_top_level || fail "no folder beside /tmp opened: $(e2e_app_log | grep -F '[nav]' | tail -n 2)"

# ---- the drive picker lists "/" with its fill bar ----
click $((X + 305)) "$bar_y"
sleep 1
shot drives.png
click $((X + 330)) $((bar_y + 62))
wait_nav "drive=/" || fail "choosing / in the Drives menu went nowhere"

# ---- More → File tree: the chain is open; h climbs then folds, l unfolds ----
e2e_keys g space
typed "$work/alpha/beta/gamma"
e2e_keys Return
wait_nav "to=$work/alpha/beta/gamma" || fail "could not open gamma"
click $((X + 777)) "$bar_y"
e2e_keys Down Down Down Return
sleep 1
shot tree.png
list="530x690+$((X + 235))+$((Y + 155))"
import -window root -crop "$list" "$root/open.png"
differs_from_open() {
    import -window root -crop "$list" "$root/now.png"
    [[ "$(compare -metric AE "$root/open.png" "$root/now.png" null: 2>&1 || true)" != "0" ]]
}
e2e_keys h h
e2e_wait differs_from_open || fail "h h did not fold beta"
shot tree-folded.png
# l unfolds beta; j puts the cursor back on gamma: the tree is as it was.
e2e_keys l j
looks_open() { ! differs_from_open; }
e2e_wait looks_open || fail "l did not unfold beta as it was"
shot tree-unfolded.png

# ---- F2 on a tree row: the editor over its name, the stem marked, Enter renames ----
e2e_keys j F2
sleep 0.5
typed "renamed"
shot tree-rename.png
e2e_keys Return
e2e_wait test -f "$work/alpha/beta/renamed.txt" || fail "F2 in the tree renamed nothing: $(ls "$work/alpha/beta")"

[[ $failures -eq 0 ]] || exit 1
echo "e2e path bar: passed"
