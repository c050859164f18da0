#!/usr/bin/env bash
# Six runs of the Windows build of banalyse started at once under Wine in one
# game folder must take turns, as on Linux (tests/bad_input/
# runs_at_once_test.cc): the page is byte for byte one run's page, the log
# six runs' blocks whole, one run after another; each run prints what a run
# alone prints and exits with 0, and a run that had to wait says so on
# standard error in one line and says nothing else.
#
# The game folder holds 500 bait files, written here: a run under Wine takes
# some seconds over them, so the six overlap for long, and the whole test
# stays within a few minutes on a loaded machine.
#
# Usage: tests/windows/runs-at-once-under-wine.sh BANALYSE_EXE BUILD_DIR
# The Wine prefix is BUILD_DIR/wine-prefix, as for run-under-wine.sh; the
# folders are made afresh under BUILD_DIR/wine-runs/runs-at-once/.
set -euo pipefail

usage="usage: $0 BANALYSE_EXE BUILD_DIR"
exe=$(realpath -m "${1:?$usage}")
build=$(mkdir -p "${2:?$usage}" && cd "$2" && pwd)
runs=6
baits=500
wait_line="banalyse: another run is working in this folder; waiting for it to end"

fail_setup() {
  echo "runs-at-once-under-wine: $*" >&2
  exit 1
}
# shellcheck source=tests/windows/wine-session.sh
source "$(dirname "$0")/wine-session.sh"
[ -f "$exe" ] || fail_setup "$exe not found; build it with: make windows"

work=$build/wine-runs/runs-at-once
rm -rf "$work"
mkdir -p "$work/game/tackle/baits"
for ((i = 0; i < baits; i++)); do
  printf '[Header]\r\nName=Bait %d\r\n[bait]\r\nType=%d\r\nAdjustsize=%d\r\nWeight=%d\r\n[Class]\r\nClassType=%d\r\n' \
    $((i * 7919 % baits)) $((1 + i % 3)) $((1 + i % 5)) $((i % 9)) $((1 + i % 10)) \
    >"$work/game/tackle/baits/bait$i.tkl"
done
cp -R "$work/game" "$work/alone"

start_wine_session "$build"

# A run alone, for what each of the six must give.
(cd "$work/alone" && wine "$exe" >"$work/alone.out" 2>"$work/alone.err") ||
  fail_setup "a run alone exited with status $?: $(head -c 300 "$work/alone.err")"
[ ! -s "$work/alone.err" ] || fail_setup "a run alone said: $(head -c 300 "$work/alone.err")"

pids=()
for ((i = 0; i < runs; i++)); do
  (cd "$work/game" && exec wine "$exe" >"$work/run$i.out" 2>"$work/run$i.err") &
  pids+=($!)
done
status=0
waited=0
for ((i = 0; i < runs; i++)); do
  if ! wait "${pids[$i]}"; then
    echo "  run $i exited with a status other than 0: $(head -c 300 "$work/run$i.err")"
    status=1
  fi
  cmp -s "$work/alone.out" "$work/run$i.out" || {
    echo "  run $i printed other console output than a run alone"
    status=1
  }
  if [ -s "$work/run$i.err" ]; then
    if [ "$(cat "$work/run$i.err")" = "$wait_line" ]; then
      waited=$((waited + 1))
    else
      echo "  run $i said: $(head -c 300 "$work/run$i.err")"
      status=1
    fi
  fi
done
cmp -s "$work/alone/baithook.htm" "$work/game/baithook.htm" || {
  echo "  the page is not one run's page ($(stat -c %s "$work/game/baithook.htm") bytes," \
    "where a run alone writes $(stat -c %s "$work/alone/baithook.htm"))"
  status=1
}
for ((i = 0; i < runs; i++)); do cat "$work/alone/banalyse.txt"; done >"$work/expected-log"
cmp -s "$work/expected-log" "$work/game/banalyse.txt" || {
  echo "  the log is not $runs whole runs' blocks, one run after another"
  status=1
}
# Six runs started together over 500 files overlap: were none to say it
# waited, the folder lock would not have been put to the test at all.
if ((waited == 0)); then
  echo "  no run said it waited, so the runs never met"
  status=1
fi
if ((status == 0)); then
  echo "ok    $runs runs at once over $baits bait files took turns ($waited said they waited)"
else
  echo "FAIL  $runs runs at once over $baits bait files" >&2
fi
exit "$status"
