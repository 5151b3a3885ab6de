#!/usr/bin/env bash
# Counts read right in the language shown: in German a folder of one file says "1 Element" in the
# status line and, after Delete, the trash question names one "Element"; two files say
# "2 Elemente". In Japanese the same folder says "1 個の項目". The German question and palette are
# shot in the dark theme, the Japanese window in the light one (TOVIMAR_E2E_SHOTS).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../../scripts/e2e"
root="$(mktemp -d "${TMPDIR:-/tmp}/tovimar-counted-words-XXXXXX")"
trap 'e2e_cleanup; rm -rf "$root"' EXIT
one="$root/eins"
two="$root/zwei"
mkdir -p "$one" "$two"
echo a >"$one/allein.txt"
echo b >"$two/b.txt"
echo c >"$two/c.txt"

e2e_before_start() {
    mkdir -p "$E2E_APP_DIR/Data"
    printf '{"language": "de", "appearance": "dark", "delete_ask_first": true}' \
        >"$E2E_APP_DIR/Data/app-settings.json"
}
status_is() { e2e_app_log | grep -F '[status] ' | sed 's/.*\[status\] //; s/\r$//' | grep -xF -- "$1" >/dev/null; }
last_status() { e2e_app_log | grep -F '[status]' | tail -n 1; }

e2e_start "$1" "$one/allein.txt"
xdotool windowactivate --sync "$E2E_WINDOW" 2>/dev/null || true
e2e_wait status_is "1 Element" || fail "no \"1 Element\" in German: $(last_status)"
e2e_keys Delete
e2e_wait e2e_shown confirm-overlay || fail "Delete asked nothing"
shot de-recycle-question-dark
e2e_keys Escape
e2e_wait e2e_not_shown confirm-overlay || fail "Escape left the question open"
e2e_keys ctrl+p
e2e_wait e2e_shown palette-overlay || fail "Ctrl+P opened no palette"
shot de-palette-dark
e2e_keys Escape
(cd "$E2E_APP_DIR" && ./tovimar --emit cd "$two") || fail "--emit cd exited with $?"
e2e_wait status_is "2 Elemente" || fail "no \"2 Elemente\" in German: $(last_status)"

python3 - "$E2E_APP_DIR/Data/app-settings.json" <<'PY'
import json, sys
settings = json.load(open(sys.argv[1]))
settings["language"] = "ja"
json.dump(settings, open(sys.argv[1], "w"), indent=2)
PY
e2e_restart light || fail "no restart in Japanese"
(cd "$E2E_APP_DIR" && ./tovimar --emit cd "$one") || fail "--emit cd exited with $?"
e2e_wait status_is "1 個の項目" || fail "no \"1 個の項目\" in Japanese: $(last_status)"
shot ja-window-light
e2e_keys ctrl+p
e2e_wait e2e_shown palette-overlay || fail "Ctrl+P opened no palette in Japanese"
shot ja-palette-light

[[ $failures -eq 0 ]] || exit 1
echo "e2e counted_words: passed"
