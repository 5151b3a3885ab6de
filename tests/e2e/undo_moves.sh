#!/usr/bin/env bash
# Renames and moves are undone with real keys, newest first, in one stack with deletes: F2 then
# Ctrl+Z gives the old name back and Ctrl+Y renames again; an undo whose old name was taken in the
# meantime says so and works once the name is free; a file trashed over the instance bus, then a
# Ctrl+X / Ctrl+V into the other pane: Ctrl+Z brings the moved file back first, the next Ctrl+Z
# the trashed one. A docx whose text part is deflated (as every real one is) shows its text in
# the preview exactly as the same document stored uncompressed does. A running task's card in the
# Activity popover has its Cancel in sight, and a cancelled task leaves the Running tab.
# Screenshots go to $TOVIMAR_E2E_SHOTS when it is set.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../../scripts/e2e"
root="$(mktemp -d "${TMPDIR:-/tmp}/tovimar-undo-XXXXXX")"
trap 'e2e_cleanup; rm -rf "$root"' EXIT
src="$root/src"
dst="$root/dst"
mkdir -p "$src" "$dst"
for name in draft.txt moved.txt old.txt; do echo "$name" >"$src/$name"; done

# Two panes: the left on src (active), the right on dst.
e2e_before_start() {
    mkdir -p "$E2E_APP_DIR/Data"
    printf '{"active_tab":1,"next_tab_id":2,"tabs":[{"id":1,"title":"t","left_path":"%s/","right_path":"%s/"}]}' \
        "$src" "$dst" >"$E2E_APP_DIR/Data/session.json"
}
emit() { (cd "$E2E_APP_DIR" && ./tovimar "--emit=$1" "$2") || fail "--emit=$1 exited with $?"; }
# The active pane goes to the file and its cursor onto it.
point_at() {
    emit reveal "$1"
    e2e_wait_said "DDS: navigated to $1" || fail "the pane did not go to $1"
}
gone() { [[ ! -e "$1" ]]; }
# A left click on the right pane's blank lower left part (clear of the toasts) makes it active.
right_pane() {
    local x y w h
    read -r x y w h <<<"$(e2e_geometry files-mid-right)"
    xdotool mousemove --sync $((x + 60)) $((y + h - 40)) click 1
    sleep 0.3  # paced: the pane takes the focus before the keys meant for it
}

e2e_start "$1" "$src/draft.txt"
listed() { e2e_app_log | grep -qF "[status] 3 items"; }
e2e_wait listed || fail "the left pane did not list src"

# ---- F2, then Ctrl+Z and Ctrl+Y ----
e2e_keys F2
e2e_wait_said "renaming: type then Enter to confirm, click elsewhere to confirm, Esc cancels" ||
    fail "F2 started no rename"
xdotool type --delay 60 final
e2e_keys Return
e2e_wait test -f "$src/final.txt" || fail "F2 renamed nothing: $(ls "$src")"
e2e_keys ctrl+z
e2e_wait test -f "$src/draft.txt" || fail "Ctrl+Z did not give the old name back: $(ls "$src")"
e2e_wait_said "undid rename: $src/draft.txt" || fail "no \"undid rename\""
gone "$src/final.txt" || fail "final.txt is still there after the undo"
e2e_keys ctrl+y
e2e_wait test -f "$src/final.txt" || fail "Ctrl+Y did not rename again: $(ls "$src")"
# The redo's record is back on the undo stack once its outcome is reported, not when the file moved.
e2e_wait_said "redid rename: $src/final.txt" || fail "no \"redid rename\""
# The old name taken meanwhile: the undo says why and keeps its record for a later Ctrl+Z.
echo blocker >"$src/draft.txt"
e2e_keys ctrl+z
e2e_wait_said "undo rename failed: target already exists: $src/draft.txt" ||
    fail "an undo onto a taken name said nothing"
[[ "$(cat "$src/draft.txt")" == blocker && "$(cat "$src/final.txt")" == draft.txt ]] ||
    fail "the refused undo touched the files"
rm "$src/draft.txt"
e2e_keys ctrl+z
e2e_wait test -f "$src/draft.txt" || fail "the kept record was not undone once the name was free"
[[ "$(cat "$src/draft.txt")" == draft.txt ]] || fail "draft.txt lost its content"

# ---- an older delete, then a cut and paste into the other pane ----
emit trash "$src/old.txt"
e2e_wait gone "$src/old.txt" || fail "the bus trash left old.txt"
e2e_wait_said "moved 1 item to recycle bin (Ctrl+Z to undo)" || fail "no recycle status"
point_at "$src/moved.txt"
e2e_keys ctrl+x
e2e_wait_said "Cut 1 item staged (system clipboard)" || fail "Ctrl+X staged nothing"
right_pane
e2e_keys ctrl+v
e2e_wait test -f "$dst/moved.txt" || fail "Ctrl+V moved nothing into dst"
e2e_wait_said "move finished 1 item" || fail "no \"move finished 1 item\""
shot undo-moves-pasted
e2e_keys ctrl+z
e2e_wait test -f "$src/moved.txt" || fail "Ctrl+Z did not bring moved.txt back"
gone "$dst/moved.txt" || fail "moved.txt is still in dst"
gone "$src/old.txt" || fail "Ctrl+Z undid the older delete before the move"
e2e_wait_said "undid move of 1 item" || fail "no \"undid move of 1 item\""
e2e_keys ctrl+z
e2e_wait test -f "$src/old.txt" || fail "the second Ctrl+Z did not restore old.txt"
e2e_wait_said "undid delete of 1 item" || fail "no \"undid delete of 1 item\""

# ---- a deflated docx shows the text its stored twin shows ----
for kind in stored deflated; do mkdir -p "$root/$kind"; done
python3 - "$root" <<'PY'
import os, sys, zipfile
root = sys.argv[1]
document = ('<?xml version="1.0" encoding="UTF-8"?><w:document><w:body>'
            + "".join("<w:p><w:r><w:t>Quarterly line %d of the report</w:t></w:r></w:p>" % n
                      for n in range(40))
            + "</w:body></w:document>").encode()
paths = {kind: os.path.join(root, kind, "report.docx") for kind in ("stored", "deflated")}
for kind, method in (("stored", zipfile.ZIP_STORED), ("deflated", zipfile.ZIP_DEFLATED)):
    with zipfile.ZipFile(paths[kind], "w", compression=method) as z:
        z.writestr(zipfile.ZipInfo("[Content_Types].xml", (2024, 1, 2, 3, 4, 6)), b"<Types/>")
        z.writestr(zipfile.ZipInfo("word/document.xml", (2024, 1, 2, 3, 4, 6)), document,
                   compress_type=method)
# The same size, so the two summaries differ in nothing but their text part's packing.
gap = os.path.getsize(paths["stored"]) - os.path.getsize(paths["deflated"])
with zipfile.ZipFile(paths["deflated"], "a") as z:
    z.comment = b"x" * gap
assert os.path.getsize(paths["stored"]) == os.path.getsize(paths["deflated"])
PY
touch -d "2024-01-02 03:04:05" "$root/stored/report.docx" "$root/deflated/report.docx"
# The status bar's "toggle-right" opens the preview dock.
e2e_click toggle-right || fail "no toggle-right button"
# An office document previews as its icon over the kind's text, label "preview-thumb-meta-…".
meta_id() { e2e_first_id preview-thumb-meta-; }
meta_gone() { ! e2e_shown_prefix preview-thumb-meta-; }
dock_shot() {
    # A plain text file in between, so the label waited for below is this document's, not the last.
    point_at "$src/draft.txt"
    e2e_wait meta_gone || fail "the previous document's preview stayed"
    point_at "$1"
    e2e_wait e2e_shown_prefix preview-thumb-meta- || fail "no preview text for $1"
    e2e_wait e2e_settled "$(meta_id)" || fail "the preview text for $1 did not come to rest"
    read -r x y w h <<<"$(e2e_geometry "$(meta_id)")"
    [[ -n "${w:-}" ]] || { fail "no geometry for the preview text of $1"; return; }
    e2e_shot "$root/$2-screen.png"
    convert "$root/$2-screen.png" -crop "${w}x${h}+${x}+${y}" +repage "$root/$2.png"
    if [[ -n "$shots" ]]; then mkdir -p "$shots" && cp "$root/$2.png" "$shots/undo-moves-$2.png"; fi
}
dock_shot "$root/stored/report.docx" stored
dock_shot "$root/deflated/report.docx" deflated
difference="$(compare -metric AE "$root/stored.png" "$root/deflated.png" null: 2>&1 || true)"
[[ "$difference" == 0 ]] ||
    fail "the deflated docx preview differs from the stored one by $difference px"

# ---- a running task in the Activity popover: its card and Cancel are in sight ----
e2e_click toggle-right || fail "no toggle-right button to close the dock"
e2e_keys colon
xdotool type --delay 60 'sleep 120'
e2e_keys Return
e2e_keys ctrl+shift+t
e2e_wait e2e_shown activity-popover || fail "Ctrl+Shift+T opened no Activity popover"
e2e_wait e2e_shown_prefix bg-cancel- || fail "the running command shows no Cancel"
shot activity-running-first-theme
e2e_click theme-btn || fail "no theme button"
themed() { e2e_app_log | grep -F -- "[op] #" | grep -qF " theme: "; }
e2e_wait themed || fail "the theme button changed no theme"
shot activity-running-other-theme
e2e_click "$(e2e_first_id bg-cancel-)" || fail "Cancel could not be clicked"
cancel_gone() { ! e2e_shown_prefix bg-task-; }
e2e_wait cancel_gone || fail "the cancelled task stayed in the Running tab"
shot activity-after-cancel

[[ $failures -eq 0 ]] || exit 1
echo "e2e undo moves: passed"
