#!/usr/bin/env bash
# Archives in the running program: Enter on a 100,000-entry ZIP shows its root rows in the pane;
# Ctrl+Shift+E on a ZIP makes a sibling folder with its content and a done task; on a hostile ZIP
# the task fails with its text and nothing is written outside; on a gzip that asks to be unpacked
# without end the task fails and the window keeps answering. A screenshot of the archive pane
# is kept at ${E2E_SHOTS:-/tmp}/archives-pane.png.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../../scripts/e2e"
exe="$1"
work="$(mktemp -d "${TMPDIR:-/tmp}/tovimar-e2e-archives-XXXXXX")"
trap 'e2e_cleanup; rm -rf "$work"' EXIT

python3 - "$work" <<'PY'
import sys, zipfile
work = sys.argv[1]
with zipfile.ZipFile(work + "/big.zip", "w") as z:
    for i in range(100000):
        z.writestr("folder%02d/sub%03d/entry%06d.txt" % (i % 40, i % 300, i), "x")
    z.writestr("readme.txt", "read me")
with zipfile.ZipFile(work + "/small.zip", "w", zipfile.ZIP_DEFLATED) as z:
    z.writestr("docs/a.txt", "alpha")
    z.writestr("b.txt", "beta")
with zipfile.ZipFile(work + "/hostile.zip", "w") as z:
    z.writestr("ok.txt", "fine")
    z.writestr("../escaped.txt", "outside")
PY
# A small tar in 30 layers of gzip: a stream that keeps asking to be unpacked again.
mkdir "$work/deep-source" && printf 'a\n' >"$work/deep-source/a.txt"
tar -cf "$work/deep.layer" -C "$work/deep-source" a.txt
for ((layer = 0; layer < 30; layer++)); do
    gzip -c "$work/deep.layer" >"$work/deep.next" && mv "$work/deep.next" "$work/deep.layer"
done
mv "$work/deep.layer" "$work/deep.tar.gz"

e2e_before_start() {
    mkdir -p "$E2E_APP_DIR/Data/yazi"
    printf '[mgr]\ntitle_format = "Tovimar {cwd}"\n' >"$E2E_APP_DIR/Data/yazi/yazi.toml"
}

# Enter on the big ZIP: the window answers while it is read, then the pane shows its root.
e2e_start "$exe" "$work/big.zip"
e2e_wait e2e_title_has "Tovimar $work/" || fail "did not start in $work"
e2e_keys Return
start=$(date +%s%N)
e2e_wait e2e_title_has "archive://$work/big.zip!" || fail "the archive did not open"
echo "big.zip opened in $(( ($(date +%s%N) - start) / 1000000 )) ms"
shot="${E2E_SHOTS:-/tmp}/archives-pane.png"
e2e_shot "$shot"
echo "screenshot: $shot"
e2e_keys Down Return
e2e_wait e2e_title_has "archive://$work/big.zip!/folder" || fail "entering a folder of the archive"
e2e_cleanup

# Ctrl+Shift+E on a ZIP: a sibling folder named after it, and the task done.
e2e_start "$exe" "$work/small.zip"
e2e_keys ctrl+shift+e
e2e_wait_logged "done extract 1 archive" || fail "no done task for small.zip"
[[ "$(cat "$work/small/docs/a.txt" 2>/dev/null)" == alpha ]] || fail "small/docs/a.txt missing"
[[ "$(cat "$work/small/b.txt" 2>/dev/null)" == beta ]] || fail "small/b.txt missing"
e2e_cleanup

# A hostile ZIP: the task fails with its text and nothing lands outside the new folder.
e2e_start "$exe" "$work/hostile.zip"
e2e_keys ctrl+shift+e
e2e_wait_logged "archive entry path is unsafe: ../escaped.txt" || fail "no failure text for hostile.zip"
e2e_wait_logged "failed extract 1 archive" || fail "the hostile task did not fail"
[[ ! -e "$work/escaped.txt" ]] || fail "hostile.zip wrote outside its folder"
[[ "$(cat "$work/hostile/ok.txt" 2>/dev/null)" == fine ]] || fail "hostile/ok.txt missing"
e2e_cleanup

# An archive that expands without end fails in the extract child with its text, leaves no
# folder, and the window keeps answering keys.
e2e_start "$exe" "$work/deep.tar.gz"
e2e_wait e2e_title_has "Tovimar $work" || fail "did not start in $work"
e2e_keys ctrl+shift+e
e2e_wait_logged "Input requires too many filters for decoding" || fail "no failure text for deep.tar.gz"
e2e_wait_logged "failed extract 1 archive" || fail "the deep task did not fail"
[[ ! -e "$work/deep" ]] || fail "deep.tar.gz left a folder"
e2e_keys h
e2e_wait e2e_title_is "Tovimar $(dirname "$work")/" ||
    fail "the window did not answer after the failed extraction"

[[ $failures -eq 0 ]] || exit 1
echo "e2e archives: passed"
