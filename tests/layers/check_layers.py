#!/usr/bin/env python3
"""Checks that each room of the house includes only the rooms below it:

    text/       the standard library only
    platform/   text/
    profile/    platform/, text/
    catalogue/  profile/, platform/, text/
    reports/    catalogue/ and below
    baitcheck/  catalogue/ and below
    driver/     reports/, catalogue/ and below

A test file (*_test.cc) may also include testing/. One arrow goes up, on
purpose: the loader hands each record to the size analysis log as its last
step, so catalogue/bait_file.cc includes reports/size_analysis.h.

    check_layers.py ROOT

Prints each include against that order, with its file and line, and exits
with 1 when there is any; exits with 0 otherwise.
"""
import pathlib
import re
import sys

BELOW = {
    "text": set(),
    "platform": {"text"},
    "profile": {"platform", "text"},
    "catalogue": {"profile", "platform", "text"},
    "reports": {"catalogue", "profile", "platform", "text"},
    "baitcheck": {"catalogue", "profile", "platform", "text"},
    "driver": {"reports", "catalogue", "profile", "platform", "text"},
}
ALLOWED_UP = {("catalogue/bait_file.cc", "reports/size_analysis.h")}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def wrong_includes(root):
    for room, below in BELOW.items():
        for path in sorted((root / room).glob("*")):
            if path.suffix not in (".h", ".cc", ".inc"):
                continue
            name = f"{room}/{path.name}"
            allowed = below | {room} | ({"testing"} if path.name.endswith("_test.cc") else set())
            lines = path.read_text(encoding="utf-8", errors="replace").splitlines()
            for number, line in enumerate(lines, start=1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                included = match.group(1)
                target_room = included.split("/")[0] if "/" in included else room
                if target_room not in allowed and (name, included) not in ALLOWED_UP:
                    yield f"{name}:{number}: includes {included}, but {room}/ reaches only " + (
                        ", ".join(sorted(r + "/" for r in below)) or "the standard library")


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip().splitlines()[-5], file=sys.stderr)
        return 2
    root = pathlib.Path(sys.argv[1])
    missing = [room for room in BELOW if not (root / room).is_dir()]
    if missing:
        print(f"check_layers: no room {', '.join(missing)} under {root}", file=sys.stderr)
        return 2
    wrong = list(wrong_includes(root))
    for line in wrong:
        print(line)
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main())
