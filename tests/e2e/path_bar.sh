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
shot() { if [[ -n "$shots" ]]; then mkdir -p "$shots" && e2e_shot "$shots/$1"; fi; }
navs() { e2e_app_log | grep -cF "[nav] $1" || true; }
navved() { [[ "$(navs "$1")" -ge "${2:-1}" ]]; }
wait_nav() { e2e_wait navved "$@"; }

work="$root/work"
mkdir -p "$work/alpha/beta/gamma" "$work/zeta"
echo report >"$work/alpha/beta/report.txt"
e2e_start "$1" "$work/alpha/beta"
# The left pane's id, from its path bar's element name.
e2e_wait e2e_shown_prefix path-bar- || fail "no path bar on screen"
# Where the window is: the tree check compares a crop of its list.
eval "$(xdotool getwindowgeometry --shell "$E2E_WINDOW")"
pane="$(e2e_first_id path-bar-)"
pane="${pane#path-bar-}"
# g Space, then typing only once the edit is up: typed into the list, letters are commands.
path_edit_shown() { e2e_shown "path-edit-$pane"; }
path_edit_hidden() { ! path_edit_shown; }
edit_path() {
    e2e_wait path_edit_hidden || fail "the path edit stayed open"
    e2e_keys g space
    e2e_wait path_edit_shown || fail "g Space opened no path edit"
}

# ---- g Space: the location, all marked, is replaced by what is typed; Enter opens it ----
edit_path
e2e_type "/usr/sh" 40
e2e_wait e2e_shown "path-cmp-$pane-0" || fail "/usr/sh shows no completions"
shot completions.png
e2e_type "are" 40
e2e_keys Return
wait_nav "to=/usr/share" || fail "Enter on /usr/share opened nothing: $(e2e_app_log | grep -F '[nav]' | tail -n 3)"

# ---- an unsupported address keeps the edit; Escape ends it ----
edit_path
e2e_type "https://x" 40
e2e_keys Return
e2e_wait_said "invalid path: unsupported address (https://x)" || fail "no unsupported-address status"
shot unsupported.png
e2e_keys Escape
edit_path
e2e_type "$work" 40
e2e_keys Return
wait_nav "to=$work" || fail "after Escape a new edit did not open $work"

# ---- a completion row opens on a click ----
edit_path
e2e_type "$work/z" 40
# Only zeta completes "z": a second row would be left from before the last letter.
only_one_completion() { e2e_shown "path-cmp-$pane-0" && ! e2e_shown "path-cmp-$pane-1"; }
e2e_wait only_one_completion || fail "$work/z does not complete to one row"
e2e_click "path-cmp-$pane-0"
wait_nav "to=$work/zeta" || fail "the completion row did not open zeta"

# ---- the first chevron lists the folders beside /tmp; Down Enter opens the first ----
top_level() { e2e_app_log | tr -d '\r' | grep -cE '\[nav\] to=/[^/]+/$' || true; }
opened_top_level() { [[ "$(top_level)" -ge 1 ]]; }
e2e_click_until_shown "path-chevron-$pane-0" path-sibling- || fail "the first chevron lists nothing"
shot siblings.png
e2e_keys Down Return
e2e_wait opened_top_level || fail "no folder beside /tmp opened: $(e2e_app_log | grep -F '[nav]' | tail -n 2)"

# ---- the drive picker lists "/" with its fill bar ----
# The drive rows arrive from a worker: wait for the "/" row itself, not a fixed time.
e2e_click_until_shown "path-drive-pick-$pane" "path-drive-row-/" || fail "the Drives menu lists no /"
shot drives.png
e2e_click "path-drive-row-/"
wait_nav "drive=/" || fail "choosing / in the Drives menu went nowhere"

# ---- More → File tree: the chain is open; h climbs then folds, l unfolds ----
edit_path
e2e_type "$work/alpha/beta/gamma" 40
e2e_keys Return
wait_nav "to=$work/alpha/beta/gamma" || fail "could not open gamma"
e2e_click_until_shown "path-more-$pane" path-view-1
e2e_click path-view-1  # File tree
e2e_wait e2e_shown_prefix "tree-row-" || fail "File tree shows no tree rows"
shot tree.png
list="530x690+$((X + 235))+$((Y + 155))"
# The open tree, once two crops half a second apart are the same.
list_settled() {
    import -window root -crop "$list" "$root/open.png"
    sleep 0.5  # a tree still filling in differs between two crops this far apart
    ! differs_from_open
}
differs_from_open() {
    import -window root -crop "$list" "$root/now.png"
    [[ "$(compare -metric AE "$root/open.png" "$root/now.png" null: 2>&1 || true)" != "0" ]]
}
e2e_wait list_settled || fail "the tree kept changing"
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
e2e_wait e2e_shown "rename-input-$pane" || fail "F2 opened no editor over the tree row"
e2e_type "renamed" 40
shot tree-rename.png
e2e_keys Return
e2e_wait test -f "$work/alpha/beta/renamed.txt" || fail "F2 in the tree renamed nothing: $(ls "$work/alpha/beta")"

[[ $failures -eq 0 ]] || exit 1
echo "e2e path bar: passed"
