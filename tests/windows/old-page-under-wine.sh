#!/usr/bin/env bash
# Runs the Windows build's clearing of an old page under Wine where the folder
# refuses to delete it (tests/windows/old_page_probe.cc refuses the removal
# through the file-call seam), so that what stands at the page's name is
# emptied in place, opened without following a reparse point:
#   a plain file              is emptied, and stays a file;
#   a folder                  is kept with what it holds;
#   a link to a folder        is kept, link and folder as they were;
#   a link to a file          is kept, its target as it was, where Wine shows
#                             the link as a reparse point.
# Wine 8 shows a Linux link to a folder as a reparse point, but a link to a
# file as that file itself, and can make no Windows link of its own
# (CreateSymbolicLinkW makes nothing, FSCTL_SET_REPARSE_POINT is not
# supported). Under such a Wine the last case is said to be out of its reach
# rather than passed; a Wine that shows the link checks it.
#
# Usage: tests/windows/old-page-under-wine.sh OLD_PAGE_PROBE_EXE BUILD_DIR
# The Wine prefix is BUILD_DIR/wine-prefix (shared with run-under-wine.sh);
# the files are made under BUILD_DIR/wine-runs/old-page.
set -euo pipefail

usage="usage: $0 OLD_PAGE_PROBE_EXE BUILD_DIR"
exe=$(realpath -m "${1:?$usage}")
build=$(mkdir -p "${2:?$usage}" && cd "$2" && pwd)

fail_setup() {
  echo "old-page-under-wine: $*" >&2
  exit 1
}
# shellcheck source=tests/windows/wine-session.sh
source "$(dirname "$0")/wine-session.sh"
[ -f "$exe" ] || fail_setup "$exe not found; build it with: make windows"
start_wine_session "$build"

run=$build/wine-runs/old-page
rm -rf "$run"
mkdir -p "$run"
cd "$run"
printf 'old page\n' >plain.htm
mkdir folder.htm folder
printf 'kept\n' >folder.htm/inside
printf 'kept\n' >folder/inside
ln -s folder folderlink.htm
printf 'target\n' >target.htm
ln -s target.htm filelink.htm

# Standard input is never a console here, whatever terminal runs the script.
wine "$exe" plain.htm folder.htm folderlink.htm filelink.htm </dev/null >probe-crlf.txt 2>probe-errors.txt ||
  fail_setup "the probe failed: $(head -c 300 probe-errors.txt)"
tr -d '\r' <probe-crlf.txt >probe.txt  # the probe's lines end in CR LF, in text mode

failed=0
# expect WHAT TEST...: runs the test, and on failure says what was expected.
expect() {
  local what=$1
  shift
  if "$@"; then
    echo "ok    $what"
  else
    echo "FAIL  $what"
    failed=1
  fi
}
# said NAME WHAT: the probe's line for NAME begins "NAME: WHAT".
said() { grep -q "^$1: $2" probe.txt; }
holds() { [ "$(cat "$1")" = "$2" ]; }

expect "a plain file is emptied and stays a file" \
  eval 'said plain.htm emptied && [ -f plain.htm ] && [ ! -L plain.htm ] && [ ! -s plain.htm ]'
expect "a folder is kept with what it holds" \
  eval 'said folder.htm kept && holds folder.htm/inside kept'
expect "a link to a folder, which Wine shows as a reparse point, is kept" \
  eval 'said folderlink.htm "kept (.*, reparse point)" && [ -L folderlink.htm ] && holds folder/inside kept'
if said filelink.htm ".*reparse point"; then
  expect "a link to a file, shown as a reparse point, is kept with its target" \
    eval 'said filelink.htm "kept (.*, reparse point)" && [ -L filelink.htm ] && holds target.htm target'
else
  echo "out of Wine's reach: a link to a file, which this Wine shows as the file itself" \
    "(attributes $(sed -n 's/^filelink.htm: [a-z]* (\(.*\))$/\1/p' probe.txt))"
fi
if ((failed)); then
  echo "The probe said:" >&2
  cat probe.txt >&2
  exit 1
fi
