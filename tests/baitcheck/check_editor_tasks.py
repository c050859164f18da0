#!/usr/bin/env python3
"""Checks the editor task of the README and docs/editors/tasks.json against
baitcheck's own output: every finding line is read by exactly one problem
pattern, which takes its file, line and code; no other line is read; and the
README's task reads as the file's first one. Python's regular expressions read
these patterns as Visual Studio Code's do.

Usage: check_editor_tasks.py TASKS_JSON README OUTPUT
Prints what is wrong and exits with 1, or exits with 0."""
import json
import re
import sys


def matchers_of(task):
    return [(re.compile(m["pattern"]["regexp"]), m["pattern"]) for m in task["problemMatcher"]]


def check_output(task, lines):
    faults = []
    finding = re.compile(r"^(.+?)(?::(\d+))?: warning: .* \[([a-z0-9-]+)\]$")
    for line in lines:
        hits = [(m, p) for m, p in matchers_of(task) if m.match(line)]
        want = finding.match(line)
        if want is None:
            if hits:
                faults.append(f"{task['label']}: reads a line that is no finding: {line}")
            continue
        if len(hits) != 1:
            faults.append(f"{task['label']}: {len(hits)} patterns read: {line}")
            continue
        got, pattern = hits[0][0].match(line), hits[0][1]
        if got.group(pattern["file"]) != want.group(1):
            faults.append(f"{task['label']}: file {got.group(pattern['file'])!r}: {line}")
        if pattern.get("kind") == "file":
            if want.group(2) is not None:
                faults.append(f"{task['label']}: a line read as a whole file: {line}")
        elif got.group(pattern["line"]) != want.group(2):
            faults.append(f"{task['label']}: line {got.group(pattern['line'])!r}: {line}")
        if got.group(pattern["code"]) != want.group(3):
            faults.append(f"{task['label']}: code {got.group(pattern['code'])!r}: {line}")
        if got.group(pattern["severity"]) != "warning":
            faults.append(f"{task['label']}: severity: {line}")
    return faults


def main():
    tasks = json.load(open(sys.argv[1], encoding="utf-8"))["tasks"]
    readme = open(sys.argv[2], encoding="utf-8").read()
    lines = open(sys.argv[3], encoding="utf-8").read().splitlines()
    faults = []
    for task in tasks:
        faults += check_output(task, lines)
    blocks = re.findall(r"```json\n(.*?)```", readme, re.S)
    shown = [json.loads(b) for b in blocks if "problemMatcher" in b]
    if len(shown) != 1:
        faults.append(f"the README shows {len(shown)} tasks files")
    elif shown[0]["tasks"][0]["problemMatcher"] != tasks[0]["problemMatcher"]:
        faults.append("the README's problem patterns differ from docs/editors/tasks.json's")
    else:
        faults += check_output(shown[0]["tasks"][0], lines)
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
