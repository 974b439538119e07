#!/usr/bin/env python3
"""The settings store's randomised test fails where it tries no case, instead of passing on
nothing: with its zdtool missing, or named by a path that leads to no program, and, where it can
act as root and nobody, with no case to run. Each run exits 1 and says why."""

import os
import subprocess
import sys
import tempfile

from zdtest_util import check

ZDTOOL = sys.argv[1]
PROMISES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "settings_store_promises_tools_test.py")


def promises(work, tool, cases):
    result = subprocess.run([sys.executable, PROMISES, tool, os.path.join(work, "promises"), str(cases)],
                            capture_output=True, text=True, timeout=120)
    return result.returncode, result.stdout + result.stderr


def main():
    with tempfile.TemporaryDirectory() as work:
        for what, tool in (("a missing zdtool", os.path.join(work, "no-such-zdtool")),
                           ("a folder for zdtool", work)):
            rc, said = promises(work, tool, 2)
            check(rc == 1 and f"{tool} is no program that can be run" in said,
                  f"{what}: exited {rc}: {said.strip()!r}")
        rc, said = promises(work, ZDTOOL, 0)
        if rc == 77:
            print(f"no case to run not tried: {said.strip()}")
        else:
            check(rc == 1 and "no case ran" in said, f"no case to run: exited {rc}: {said.strip()!r}")
    print("the randomised store test fails when it tries no case")


if __name__ == "__main__":
    main()
