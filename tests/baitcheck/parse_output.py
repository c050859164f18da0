#!/usr/bin/env python3
"""Parses baitcheck's CSV or JSON output with Python's own csv and json
modules and writes what they read as JSON, for the program test to compare:

    parse_output.py csv FILE    a list of rows, each a list of fields
    parse_output.py json FILE   the array of file objects, as read

Fails (status 1, a line on standard error) when the output is not well
formed: a CSV without the UTF-8 mark or not in UTF-8, a CSV record of
another length than its header, a CSV line end other than CR LF outside
quotes, a JSON document that is not an array of objects with a path, values
and findings, each finding with its code, line, message, span and mend as
docs/checks.md describes them.
"""
import csv
import json
import sys


def fail(message):
    print(f"parse_output: {message}", file=sys.stderr)
    sys.exit(1)


def parse_csv(path):
    with open(path, "rb") as raw:
        data = raw.read()
    if not data.startswith(b"\xef\xbb\xbf"):
        fail("the CSV does not start with the UTF-8 mark")
    # Outside quotes, every line end is CR LF; inside them a value keeps its own.
    quoted = False
    for i, byte in enumerate(data):
        if byte == ord('"'):
            quoted = not quoted
        elif not quoted and byte == ord("\r") and data[i + 1 : i + 2] != b"\n":
            fail("a CR outside quotes without its LF")
        elif not quoted and byte == ord("\n") and data[i - 1 : i] != b"\r":
            fail("a CSV line does not end in CR LF")
    with open(path, newline="", encoding="utf-8-sig") as text:
        rows = list(csv.reader(text, strict=True))
    if not rows:
        fail("no header row")
    for number, row in enumerate(rows, start=1):
        if len(row) != len(rows[0]):
            fail(f"row {number} has {len(row)} fields, the header {len(rows[0])}")
    return rows


def parse_json(path):
    with open(path, encoding="utf-8") as text:
        files = json.load(text)
    if not isinstance(files, list):
        fail("not an array")
    for file in files:
        if not isinstance(file, dict) or set(file) != {"path", "values", "findings"}:
            fail(f"not a file object: {file!r}")
        for finding in file["findings"]:
            if set(finding) != {"code", "line", "message", "span", "mend"}:
                fail(f"not a finding: {finding!r}")
            check_span_and_mend(finding)
    return files


EDIT_MEMBERS = {
    "replace": {"kind", "line", "begin", "end", "text"},
    "insert-before": {"kind", "line", "text"},
    "insert-after": {"kind", "line", "text"},
    "remove-line": {"kind", "line"},
    "remove-mark": {"kind", "line"},
}


def check_span_and_mend(finding):
    span = finding["span"]
    if (span is None) != (finding["line"] is None):
        fail(f"a span without a line, or a line without a span: {finding!r}")
    if span is not None and not (set(span) == {"begin", "end"} and 0 <= span["begin"] <= span["end"]):
        fail(f"not a span: {finding!r}")
    mend = finding["mend"]
    if mend is None:
        return
    if set(mend) != {"fix", "edits"} or not isinstance(mend["fix"], bool) or not mend["edits"]:
        fail(f"not a mend: {finding!r}")
    for edit in mend["edits"]:
        if EDIT_MEMBERS.get(edit.get("kind")) != set(edit) or edit["line"] < 1:
            fail(f"not an edit: {edit!r}")
        if edit["kind"] == "replace" and not 0 <= edit["begin"] <= edit["end"]:
            fail(f"not a span: {edit!r}")


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in ("csv", "json"):
        fail("usage: parse_output.py csv|json FILE")
    parsed = parse_csv(sys.argv[2]) if sys.argv[1] == "csv" else parse_json(sys.argv[2])
    json.dump(parsed, sys.stdout)


main()
