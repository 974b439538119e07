#!/usr/bin/env python3
"""A tool test's own settings and data folders (XDG_CONFIG_HOME and XDG_DATA_HOME) are empty when
it starts, whatever an earlier run left in them: this test fails where they are not, and leaves
a file in each for its next run to find. Run with --leave FOLDER, it only leaves such a file in
the folders config and data of FOLDER, as an earlier run of the test whose folders those are
would, so that the check meets one on the first run in a build tree too."""

import os
import sys


def leave_a_file(folder):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "left-by-the-last-run"), "w"):
        pass


def main():
    if sys.argv[1:2] == ["--leave"]:
        for name in ("config", "data"):
            leave_a_file(os.path.join(sys.argv[2], name))
        return
    for variable in ("XDG_CONFIG_HOME", "XDG_DATA_HOME"):
        folder = os.environ[variable]
        if os.path.isdir(folder) and os.listdir(folder):
            sys.exit(f"FAILED: {variable} {folder} holds what an earlier run left: {os.listdir(folder)}")
        leave_a_file(folder)
    print("ok")


if __name__ == "__main__":
    main()
