#!/usr/bin/env bash
# A small screen in the running program: at 860 × 600 in Japanese and in German, with both
# panes open on a deep folder, the status bar's parts sit side by side without overlapping, the
# left dock is the narrow icon rail and the toolbar's last button, "tb-more", ends inside the
# window; the More menu's Disk usage opens the preview dock, whose drive picker stays inside the
# dock. Each start is shot in the dark and the light theme (TOVIMAR_E2E_SHOTS).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../../scripts/e2e"
root="$(mktemp -d "${TMPDIR:-/tmp}/tovimar-narrow-window-XXXXXX")"
trap 'e2e_cleanup; rm -rf "$root"' EXIT
deep="$root/Downloads/projects/archive-2024/quarterly-reports/summaries"
mkdir -p "$deep"
for name in overview.txt "very long report name for the second quarter.pdf" notes.md; do
    echo "$name" >"$deep/$name"
done

language=en
appearance=dark
e2e_before_start() {
    mkdir -p "$E2E_APP_DIR/Data"
    printf '{"language": "%s", "appearance": "%s"}' "$language" "$appearance" \
        >"$E2E_APP_DIR/Data/app-settings.json"
    e2e_two_panes "$deep" "$deep"
}

# Where a shown element ends on the right, begins on the left, and its width.
right_edge_of() { read -r x _ w _ <<<"$(e2e_geometry "$1")"; echo $((x + w)); }
x_of() { read -r x _ <<<"$(e2e_geometry "$1")"; echo "$x"; }
width_of() { read -r _ _ w _ <<<"$(e2e_geometry "$1")"; echo "$w"; }

# The shown parts of the status bar, left to right, each ends before the next begins.
status_parts_apart() {
    local previous="" part
    for part in toggle-left status-items status-folder status-message pim-home-slot \
        toggle-bottom toggle-right; do
        e2e_shown "$part" || continue
        if [[ -n "$previous" && "$(right_edge_of "$previous")" -gt "$(x_of "$part")" ]]; then
            echo "$previous ($(e2e_geometry "$previous")) runs into $part ($(e2e_geometry "$part"))"
            return 1
        fi
        previous="$part"
    done
}

for run in "ja 860x600x24" "de 860x600x24"; do
    read -r language E2E_SCREEN <<<"$run"
    export E2E_SCREEN
    for appearance in dark light; do
        e2e_start "$1"
        e2e_wait e2e_shown files-mid-left || fail "$run $appearance: no pane"
        e2e_wait e2e_shown status-message || fail "$run $appearance: no status message"
        e2e_wait e2e_shown rail-0 || fail "$run $appearance: the left dock is not the icon rail"
        rail="$(width_of left-dock)"
        [[ -z "$rail" || "$rail" -le 48 ]] ||
            fail "$run $appearance: the rail is $rail px wide, more than its icons"
        problem="$(status_parts_apart)" || fail "$run $appearance: $problem"
        e2e_wait e2e_shown tb-more || fail "$run $appearance: no More button"
        more_end="$(right_edge_of tb-more)"
        row_end="$(right_edge_of chrome-toolbar-row)"
        [[ "$more_end" -le "$row_end" ]] ||
            fail "$run $appearance: More ends at $more_end px, past the toolbar's end at $row_end"
        shot "narrow-${language}-${appearance}"
        e2e_click_until_shown tb-more more-scan || fail "$run $appearance: no Disk usage entry"
        e2e_click more-scan || fail "$run $appearance: Disk usage entry gone"
        e2e_wait e2e_shown disk-scan-drive-label || fail "$run $appearance: no drive picker"
        label_end="$(right_edge_of disk-scan-drive-label)"
        pick_end="$(right_edge_of disk-scan-drive-pick)"
        [[ "$label_end" -le "$pick_end" ]] ||
            fail "$run $appearance: the drive's name ends at $label_end px, past its picker's $pick_end"
        shot "narrow-${language}-${appearance}-disk"
        e2e_cleanup
    done
done
[[ $failures -eq 0 ]] || exit 1
