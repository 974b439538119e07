"""The X server of the tests that need a real display: Xvfb on a display number it picks itself,
so that parallel runs never collide."""

import os
import shutil
import subprocess
import sys

SKIPPED = 77


def skip_without(*tools):
    """Exits 77 (skipped) when one of the programs is not installed."""
    for tool in tools:
        if shutil.which(tool) is None:
            print("%s is not installed" % tool)
            sys.exit(SKIPPED)


def use_folders_in(folder):
    """Puts the program's settings, data and runtime folders into the folder."""
    os.environ["XDG_CONFIG_HOME"] = os.path.join(folder, "config")
    os.environ["XDG_DATA_HOME"] = os.path.join(folder, "data")
    os.environ["XDG_RUNTIME_DIR"] = os.path.join(folder, "runtime")
    os.mkdir(os.environ["XDG_RUNTIME_DIR"], 0o700)


def start_x_server(folder, width=640, height=480):
    """Starts Xvfb with a screen of the size and returns the server process and its display
    name; its log goes to xvfb.log in the folder. -noreset: a server that resets when its last
    client goes refuses the next one for a moment, and tests connect one program after another."""
    read_end, write_end = os.pipe()
    log_path = os.path.join(folder, "xvfb.log")
    with open(log_path, "wb") as log:
        server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-noreset", "-nolisten", "tcp", "-screen",
                                   "0", "%dx%dx24" % (width, height)], pass_fds=[write_end], stdout=log, stderr=log)
    os.close(write_end)
    with os.fdopen(read_end) as numbers:
        display = numbers.readline().strip()
    if not display.isdigit():
        server.kill()
        raise SystemExit("Xvfb reported no display; see " + log_path)
    return server, ":" + display
