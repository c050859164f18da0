#!/usr/bin/env bash
# Runs the Windows build of banalyse under Wine in every golden game folder,
# tests/e2e/*/ (shared with the Linux end-to-end tests) and tests/windows/*/
# (names outside ASCII), and compares byte for byte:
#   console output  with stdout.txt as it is: the console gets the same bytes
#                   on every platform, so no CR may appear;
#   error output    with stderr.txt, or with nothing where there is none;
#   baithook.htm    with the expected page, every "\n" widened to "\r\n": the
#                   page is deleted and rebuilt, so every byte is this run's;
#   banalyse.txt    with the expected log, of which the part that the game
#                   folder starts with keeps its bytes (a log left by a Linux
#                   run has LF line ends, and appending never rewrites it),
#                   and only what the runs append is widened.
# A report's expected file is named as the report must be named after the
# runs, in its case ("Banalyse.TXT"), and the game folder must hold no other
# spelling of it: Windows finds a name in any case, as Wine does for it.
# A case folder with a file `renames` ("FROM TO" lines) has those entries of
# its game folder renamed in the copy first, as the Linux tests do: two names
# that differ only in case are committed under names of their own.
# A case folder with a file `not-under-wine` is left out and says why: its
# folder holds two spellings of one name, as no Windows folder can; Wine,
# on a case-sensitive Linux file system, finds an exact name first, as the
# tool does, but of two other spellings whichever the directory lists first.
# Nothing else is skipped: a missing tool or program fails the run and says
# why.
#
# Wine runs in the C.UTF-8 locale: it then reads the Linux file names as
# UTF-8 and uses Windows-1252 as the ANSI code page, in which the expected
# console output of tests/windows/ shows the file names. A folder with a file
# `locale` runs in the locale it names instead: Wine takes its ANSI code page
# from the locale's name (pl_PL.UTF-8 gives 1250, as on a Polish Windows),
# whether or not the system has that locale installed.
#
# Usage: tests/windows/run-under-wine.sh BANALYSE_EXE BUILD_DIR
# The Wine prefix is BUILD_DIR/wine-prefix, made on the first run and reused
# after (delete it to start afresh); each game folder runs in a fresh copy
# under BUILD_DIR/wine-runs/.
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
usage="usage: $0 BANALYSE_EXE BUILD_DIR"
exe=$(realpath -m "${1:?$usage}")
build=$(mkdir -p "${2:?$usage}" && cd "$2" && pwd)

fail_setup() {
  echo "run-under-wine: $*" >&2
  exit 1
}
# shellcheck source=tests/windows/wine-session.sh
source "$(dirname "$0")/wine-session.sh"
command -v x86_64-w64-mingw32-objdump >/dev/null ||
  fail_setup "x86_64-w64-mingw32-objdump not found; install: sudo apt-get install g++-mingw-w64-x86-64"
[ -f "$exe" ] || fail_setup "$exe not found; build it with: make windows"

# One file that runs on a bare Windows imports only system DLLs.
imports=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^\s*DLL Name: //p')
for dll in $imports; do
  case "${dll,,}" in
    kernel32.dll | msvcrt.dll | ucrtbase.dll | api-ms-win-crt-*.dll) ;;
    *) fail_setup "$exe needs $dll, which a bare Windows lacks: link it statically" ;;
  esac
done

started=$(date +%s%3N)
# One Wine server for all the runs (or the one left running in this prefix);
# it and everything it runs end with us.
start_wine_session "$build"
booted=$(date +%s%3N)

widen() { perl -pe 's/\n/\r\n/'; }

# same WHAT EXPECTED ACTUAL: true when the two files hold the same bytes.
same() {
  cmp -s "$2" "$3" && return 0
  echo "  $1 differs; expected (<) and got (>), as characters:"
  diff <(od -An -c "$2") <(od -An -c "$3") | head -n 12 | sed 's/^/    /'
  return 1
}

# spellings FOLDER NAME: the names of the entries of FOLDER that are NAME in
# any case, one a line, in byte order.
spellings() {
  find "$1" -mindepth 1 -maxdepth 1 -iname "$2" -printf '%f\n' | LC_ALL=C sort
}

# runCase FOLDER: true when every run succeeded and every file matched.
runCase() {
  local expected=$1 name run runs locale page log report status=0
  name=$(basename "$expected")
  run=$build/wine-runs/$name
  rm -rf "$run"
  mkdir -p "$run"
  cp -R "$expected/game" "$run/game"
  if [ -f "$expected/renames" ]; then
    local from to
    while read -r from to; do
      mv "$run/game/$from" "$run/game/$to"
    done <"$expected/renames"
  fi
  runs=1
  [ -f "$expected/runs" ] && runs=$(<"$expected/runs")
  locale=C.UTF-8
  [ -f "$expected/locale" ] && locale=$(<"$expected/locale")
  for ((i = 1; i <= runs; i++)); do
    # Input from the null device: no run here ever waits for Enter, whatever
    # terminal runs the script (tests/windows/console-under-wine.sh tests
    # the wait itself).
    local exited=0
    (cd "$run/game" && LC_ALL=$locale wine "$exe" </dev/null >"$run/stdout" 2>"$run/stderr") ||
      exited=$?
    if ((exited != 0)); then
      echo "  run $i of $runs exited with status $exited: $(head -c 300 "$run/stderr")"
      return 1
    fi
  done
  same "the console output" "$expected/stdout.txt" "$run/stdout" || status=1
  if [ -f "$expected/stderr.txt" ]; then
    same "the error output" "$expected/stderr.txt" "$run/stderr" || status=1
  else
    same "the error output" /dev/null "$run/stderr" || status=1
  fi
  page=$(spellings "$expected" baithook.htm)
  log=$(spellings "$expected" banalyse.txt)
  for report in baithook.htm banalyse.txt; do
    local want got
    want=$(spellings "$expected" "$report")
    got=$(spellings "$run/game" "$report")
    if [ "$want" != "$got" ]; then
      echo "  $report: the game folder holds \"${got//$'\n'/, }\" where \"$want\" was expected"
      status=1
    fi
  done
  widen <"$expected/$page" >"$run/expected-page"
  [ ! -f "$run/game/$page" ] || same "$page" "$run/expected-page" "$run/game/$page" || status=1
  if [ -n "$log" ]; then
    local kept=0 old
    old=$(spellings "$expected/game" banalyse.txt)
    if [ -n "$old" ]; then
      kept=$(stat -c %s "$expected/game/$old")
      cmp -s -n "$kept" "$expected/game/$old" "$expected/$log" || {
        echo "  the expected $log does not begin with the game folder's $old"
        return 1
      }
    fi
    { head -c "$kept" "$expected/$log"; tail -c +"$((kept + 1))" "$expected/$log" | widen; } \
      >"$run/expected-log"
    [ ! -f "$run/game/$log" ] || same "$log" "$run/expected-log" "$run/game/$log" || status=1
  fi
  return "$status"
}

passed=0
failed=()
skipped=0
for expected in "$root"/tests/e2e/*/ "$root"/tests/windows/*/; do
  expected=${expected%/}
  [ -d "$expected/game" ] || continue
  if [ -f "$expected/not-under-wine" ]; then
    skipped=$((skipped + 1))
    echo "skip  ${expected#"$root"/}: $(head -n 1 "$expected/not-under-wine") ..."
    continue
  fi
  if runCase "$expected"; then
    passed=$((passed + 1))
    echo "ok    ${expected#"$root"/}"
  else
    failed+=("${expected#"$root"/}")
    echo "FAIL  ${expected#"$root"/}"
  fi
done
finished=$(date +%s%3N)

seconds() { printf '%d.%d' $(($1 / 1000)) $(($1 % 1000 / 100)); }
echo "Wine: $passed passed, ${#failed[@]} failed, $skipped left out in $(seconds $((finished - started))) s" \
  "($(seconds $((booted - started))) s of it to start Wine)"
((${#failed[@]} == 0)) || {
  echo "Failed: ${failed[*]}" >&2
  exit 1
}
((passed > 0)) || fail_setup "no game folders found under tests/e2e or tests/windows"
