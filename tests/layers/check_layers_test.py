#!/usr/bin/env python3
"""The layer check refuses an include against the order of the rooms, and
lets the allowed ones through: run on a small tree made here."""
import pathlib
import subprocess
import sys
import tempfile
import unittest

CHECK = pathlib.Path(__file__).with_name("check_layers.py")
ROOMS = ["text", "platform", "profile", "catalogue", "reports", "baitcheck", "driver"]


def run(tree):
    return subprocess.run([sys.executable, str(CHECK), str(tree)], capture_output=True, text=True)


class CheckLayers(unittest.TestCase):
    def tree(self, files):
        root = pathlib.Path(self.enterContext(tempfile.TemporaryDirectory()))
        for room in ROOMS:
            (root / room).mkdir()
        for name, text in files.items():
            (root / name).write_text(text)
        return root

    def test_includes_down_the_order_pass(self):
        result = run(self.tree({
            "platform/a.cc": '#include "text/utf8.h"\n#include "platform/a.h"\n',
            "driver/b.cc": '#include "reports/hook_page.h"\n#include <vector>\n',
            "catalogue/bait_file.cc": '#include "reports/size_analysis.h"\n',
            "text/c_test.cc": '#include "testing/temp_dir.h"\n',
        }))
        self.assertEqual((result.returncode, result.stdout), (0, ""))

    def test_each_include_up_the_order_is_named(self):
        result = run(self.tree({
            "text/a.h": '#include <string>\n  #include "platform/native.h"\n',
            "platform/b.cc": '#include "catalogue/bait_record.h"\n',
            "baitcheck/c.cc": '#include "driver/run.h"\n',
            "reports/d.cc": '#include "testing/temp_dir.h"\n',
        }))
        self.assertEqual(result.returncode, 1)
        self.assertEqual(result.stdout.splitlines(), [
            "text/a.h:2: includes platform/native.h, but text/ reaches only the standard library",
            "platform/b.cc:1: includes catalogue/bait_record.h, but platform/ reaches only text/",
            "reports/d.cc:1: includes testing/temp_dir.h, but reports/ reaches only catalogue/, "
            "platform/, profile/, text/",
            "baitcheck/c.cc:1: includes driver/run.h, but baitcheck/ reaches only catalogue/, "
            "platform/, profile/, text/",
        ])


if __name__ == "__main__":
    unittest.main()
