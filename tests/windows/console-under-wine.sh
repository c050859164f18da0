#!/usr/bin/env bash
# Runs the Windows build of banalyse under Wine on a terminal of its own (a
# pseudo-terminal made by `script`, which Wine makes the program's console),
# started in each way a player starts it, in a copy of tests/e2e/sorting/game:
#   alone on its console, all three streams that console, as a double-click
#     in Explorer starts it: after its lines it asks "Press Enter to close
#     this window.", is still running while it asks, and ends with status 0
#     when Enter is pressed;
#   from a command prompt (cmd /c), with input from the null device, or with
#     its output into a file: it ends by itself, status 0, and never asks;
#     the file holds exactly the console bytes of tests/e2e/sorting.
# Every wait is bounded: a run that does not end in time fails the test and
# is ended, so no run can wait for Enter, whatever terminal runs the script.
#
# Usage: tests/windows/console-under-wine.sh BANALYSE_EXE BUILD_DIR
# The Wine prefix is BUILD_DIR/wine-prefix (shared with run-under-wine.sh);
# the runs are made under BUILD_DIR/wine-runs/console.
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
usage="usage: $0 BANALYSE_EXE BUILD_DIR"
exe=$(realpath -m "${1:?$usage}")
build=$(mkdir -p "${2:?$usage}" && cd "$2" && pwd)
case=$root/tests/e2e/sorting
prompt="Press Enter to close this window."

fail_setup() {
  echo "console-under-wine: $*" >&2
  exit 1
}
# shellcheck source=tests/windows/wine-session.sh
source "$(dirname "$0")/wine-session.sh"
[ -f "$exe" ] || fail_setup "$exe not found; build it with: make windows"
command -v script >/dev/null || fail_setup "script not found; install: sudo apt-get install bsdutils"
start_wine_session "$build"
# A key sent to a run that has ended fails rather than ending the script.
trap '' PIPE

runs=$build/wine-runs/console
rm -rf "$runs"
mkdir -p "$runs"

# fresh NAME: a fresh copy of the game folder, holding the program, entered.
fresh() {
  mkdir "$runs/$1"
  cp -R "$case/game" "$runs/$1/game"
  cp "$exe" "$runs/$1/game/banalyse.exe"
  cd "$runs/$1/game"
}

# shown TRANSCRIPT: what the terminal showed, as text. Wine's console draws
# each character with cursor moves: a move to the right stands for blanks.
shown() {
  perl -pe 's/\e\[(\d*)C/" " x ($1||1)/ge; s/\e\[[0-9;?]*[A-Za-z]//g; s/\r//g' "$1"
}
asked() { [[ $(shown "$1") == *"$prompt"* ]]; }

failed=0
failedBefore=0
pass() { echo "ok    $1"; }
fail() {
  echo "FAIL  $1: $2"
  failed=$((failed + 1))
}

# ends_by_itself NAME COMMAND: the run, started by COMMAND on a terminal of
# its own with no key ever pressed, ends within a minute with status 0 and
# without asking.
ends_by_itself() {
  local name=$1 command=$2 status=0
  fresh "$name"
  timeout 60 script -qfec "$command" ../transcript </dev/null >/dev/null || status=$?
  if ((status != 0)); then
    fail "$name" "status $status (124: it did not end within a minute)"
  elif asked ../transcript; then
    fail "$name" "it asked for Enter"
  else
    pass "$name ends at once without asking"
  fi
}

ends_by_itself "from a command prompt" "wine cmd /c banalyse.exe"
ends_by_itself "input from the null device" "wine banalyse.exe </dev/null"
ends_by_itself "output into a file" "wine banalyse.exe >../stdout"
if ! cmp -s "$case/stdout.txt" ../stdout; then
  fail "output into a file" "the console bytes differ from $case/stdout.txt"
fi

# Alone on its console: the keys come through a FIFO, opened here only once
# the run has started, and Enter (a carriage return on a terminal) is
# pressed only after the run has asked.
name="alone on its console"
failedBefore=$failed
fresh "$name"
mkfifo ../keys
timeout 120 script -qfec "wine banalyse.exe" ../transcript <../keys >/dev/null &
run=$!
exec 3>../keys
for ((i = 0; i < 600; i++)); do
  asked ../transcript && break
  sleep 0.1
done
if ! asked ../transcript; then
  fail "$name" "it did not ask for Enter within a minute"
else
  sleep 1
  if ! kill -0 "$run" 2>/dev/null; then
    fail "$name" "it ended without waiting for Enter"
  fi
  if [[ $(shown ../transcript) != *$'WRITING HTM\n'"$prompt"* ]]; then
    fail "$name" "the line asking for Enter does not follow the run's last line"
  fi
fi
printf '\r' >&3 || true
exec 3>&-
status=0
wait "$run" || status=$?
if ((status != 0)); then
  fail "$name" "status $status once Enter was pressed (124: it did not end)"
elif ((failed == failedBefore)); then
  pass "$name asks for Enter, waits, and ends when it is pressed"
fi

if ((failed)); then
  exit 1
fi
