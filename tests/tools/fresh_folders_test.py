#!/usr/bin/env python3
"""A tool test's own settings and data folders (XDG_CONFIG_HOME and XDG_DATA_HOME) are empty when
it starts, whatever an earlier run left in them: this test fails where they are not, and leaves
a file in each for its next run to find."""

import os
import sys


def main():
    for variable in ("XDG_CONFIG_HOME", "XDG_DATA_HOME"):
        folder = os.environ[variable]
        if os.path.isdir(folder) and os.listdir(folder):
            sys.exit(f"FAILED: {variable} {folder} holds what an earlier run left: {os.listdir(folder)}")
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, "left-by-the-last-run"), "w"):
            pass
    print("ok")


if __name__ == "__main__":
    main()
