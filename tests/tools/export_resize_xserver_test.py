#!/usr/bin/env python3
"""The main window resized during a long picture export, on a real X server: zdtool
picture-export of a project of TESTS tests ("Headers and details") runs under Xvfb at 1280 x 900
(with --window-manager under twm on it) in a main window 638 pixels wide. Once the progress
dialog shows and the page under it is painted, xdotool makes the main window 900 pixels wide.
The export holds up the program's event loop all along, yet the area the resize added must show
painted (the page's white, the bars' face colour: not the server's black) within four seconds of
the X server showing the new size, while the export still runs; and the export must still make
its picture. The main window is read with xwd; its reads before and after the resize are kept as
PNG pictures in OUT for a person to look at. Exits 77 (skipped) when Xvfb, xdotool, xwd or the
window manager is missing.

export_resize_xserver_test.py ZDTOOL OUT TESTS [--window-manager]"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

from zdtest_util import check, measurement_record, run_zdtool

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from x_server import start_x_server  # noqa: E402
from xwd_picture import XwdPicture  # noqa: E402

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "platform", "ui_xserver"))
from run_under_x_server import start_window_manager  # noqa: E402

ZDTOOL, OUT, TESTS = sys.argv[1], sys.argv[2], int(sys.argv[3])
FRAMED = "--window-manager" in sys.argv[4:]
SKIPPED = 77
WIDTH, HEIGHT, WIDER = 638, 700, 900
# The page's rows, which show that the page under the dialog is painted.
GRID_ROW = (242, 245, 253)
# Long enough for a loaded machine's X server and window manager to show a window.
SHOWN_WITHIN = 60.0
# The area the resize added is painted this long (seconds) after the server shows the new size:
# a program that paints while its export runs does so within a fraction of a second, and one that
# waits for the export's end never does; the margin is for the reads of the window with xwd, each
# of which a busy machine can stretch to a good part of a second.
PAINTED_WITHIN = 4.0
# Pixels darker than this in every channel are the server's black.
BLACK = 16
# Read every SAMPLE pixels.
SAMPLE = 4


def xdotool(env, *args):
    return subprocess.run(["xdotool", *args], env=env, capture_output=True, text=True, timeout=30).stdout


def read(env, window):
    """The window's pixels as the X server holds them, or None once it has gone."""
    result = subprocess.run(["xwd", "-silent", "-id", window], env=env, capture_output=True, timeout=30)
    return XwdPicture(result.stdout) if result.returncode == 0 and len(result.stdout) >= 100 else None


def black_share_of_added_area(picture):
    """The share of the sampled pixels right of the old width that are black."""
    samples = [picture.pixel(x, y) for y in range(0, picture.height, SAMPLE)
               for x in range(WIDTH + 2, picture.width, SAMPLE)]
    return sum(max(pixel) < BLACK for pixel in samples) / max(len(samples), 1)


def rows_painted(picture):
    samples = [picture.pixel(x, y) for y in range(0, picture.height, SAMPLE) for x in range(0, WIDTH, SAMPLE)]
    return samples.count(GRID_ROW) / len(samples) > 0.1


def wait_for(condition, timeout, export):
    """The condition's first true answer within the timeout (seconds) while the export runs."""
    end = time.monotonic() + timeout
    while time.monotonic() < end and export.poll() is None:
        found = condition()
        if found:
            return found
        time.sleep(0.05)
    return None


def resize_during_export(env, export):
    """Resizes the main window once the export shows its dialog over the painted page; returns
    the reads of the main window (before, and the last one after) and whether the added area
    showed painted in time while the export still ran. Ends the test where it cannot get so far."""
    dialog = wait_for(lambda: xdotool(env, "search", "--onlyvisible", "--name", "^ZD-Zedo$").split(), SHOWN_WITHIN,
                      export)
    frame = xdotool(env, "search", "--onlyvisible", "--name", "ZD-Zedo - ").split()
    check(dialog and frame, "the export's dialog or the main window did not show")
    frame = frame[0]
    before = wait_for(lambda: (lambda p: p if p and rows_painted(p) else None)(read(env, frame)), SHOWN_WITHIN,
                      export)
    check(before is not None, "the page under the export's dialog never showed painted")
    check(before.width == WIDTH, f"the main window is {before.width} pixels wide, not {WIDTH}")
    xdotool(env, "windowsize", frame, str(WIDER), str(before.height))
    after = wait_for(lambda: (lambda p: p if p and p.width == WIDER else None)(read(env, frame)), SHOWN_WITHIN,
                     export)
    check(after is not None, "the X server never showed the main window resized while the export ran")
    end = time.monotonic() + PAINTED_WITHIN
    while export.poll() is None and time.monotonic() < end:
        if black_share_of_added_area(after) < 0.01:
            return before, after, export.poll() is None
        after = read(env, frame) or after
    return before, after, False


def main():
    for tool in ("Xvfb", "xdotool", "xwd") + (("twm",) if FRAMED else ()):
        if not shutil.which(tool):
            print(tool + " is not installed")
            sys.exit(SKIPPED)
    os.makedirs(OUT, exist_ok=True)
    with tempfile.TemporaryDirectory() as folder:
        path = lambda name: os.path.join(folder, name)
        env = dict(os.environ, XDG_CONFIG_HOME=folder, TZ="Europe/Berlin", QT_QPA_PLATFORM="offscreen")
        with open(path("tests.bin"), "wb") as out:
            for i in range(TESTS):
                out.write(measurement_record(i % 250 + 1, (2021, 1 + i % 12, 1 + i % 28, i % 24, i % 60, 0), 1000 + i,
                                             1, 4000 + i, 41, 10, [(1, 100), (0, 0), (0, 0)]))
        run_zdtool(ZDTOOL, env, "project-new", path("tests.bin"), path("tests.jvd"))
        server, display = start_x_server(folder, 1280, 900)
        manager = None
        try:
            env = dict(env, QT_QPA_PLATFORM="xcb", DISPLAY=display, XDG_RUNTIME_DIR=folder)
            if FRAMED:
                os.environ["DISPLAY"] = display
                manager = start_window_manager(folder)
            export = subprocess.Popen([ZDTOOL, "picture-export", path("tests.jvd"), path("tests.png"), "--content",
                                       "details", "--size", f"{WIDTH}x{HEIGHT}"], env=env, stdout=subprocess.PIPE,
                                      stderr=subprocess.PIPE, text=True)
            try:
                before, after, painted = resize_during_export(env, export)
            finally:
                stdout, stderr = export.communicate(timeout=300)
        finally:
            if manager:
                manager.terminate()
                manager.wait(timeout=30)
            server.terminate()
            server.wait()
        for name, picture in (("before-resize", before), ("after-resize", after)):
            if picture:
                picture.save_png(os.path.join(OUT, f"export-{name}.png"))
        check(export.returncode == 0 and "result=0" in stdout and f"measurements={TESTS}" in stdout
              and "message=" not in stderr, f"the export: {stdout}{stderr}")
        if after:
            check(painted, "%.0f%% of the area the resize added showed black %.1f s after the server showed the "
                  "new size, or the export had ended" % (100 * black_share_of_added_area(after), PAINTED_WITHIN))
    print("export resized under X: all checks passed")


if __name__ == "__main__":
    main()
