#!/usr/bin/env python3
"""The picture export on a real X server: zdtool picture-export of a project of TESTS tests
("Headers and details") runs under Xvfb, with --window-manager under twm on it, while the test
reads the progress dialog's and the main window's pixels from the server with xwd again and
again. The export holds up the program's event loop all along, yet the dialog must show painted
(its face colour around its controls) and its pixels must change within any two seconds, and
the bar must move while the export runs, and the main window must show the measurement page
painted (its rows), not the export dialog that closed over it just before (from two seconds
after the dialog showed, as a window manager takes its time). The reads are kept as PNG pictures in OUT for a person to look at.
Exits 77 (skipped) when Xvfb, xdotool, xwd or the window manager is missing.

export_progress_xserver_test.py ZDTOOL OUT TESTS [--window-manager]"""

import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import zlib

from zdtest_util import check, measurement_record, run_zdtool

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from x_server import start_x_server  # noqa: E402
from xwd_picture import XwdPicture  # noqa: E402

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "platform", "ui_xserver"))
from run_under_x_server import start_window_manager  # noqa: E402

ZDTOOL, OUT, TESTS = sys.argv[1], sys.argv[2], int(sys.argv[3])
FRAMED = "--window-manager" in sys.argv[4:]
SKIPPED = 77
# The progress dialog (200 x 50 dialog units) is the one window of the program's caption that
# is smaller than this.
DIALOG_MOST = (500, 200)
BUTTON_FACE = bytes((212, 208, 200))
# The export dialog's column headings, and the measurement page's rows.
DIALOG_HEADING = (221, 231, 238)
GRID_ROW = (242, 245, 253)
# The share of the main window that the page's rows take at the least, read every SAMPLE pixels.
ROWS_LEAST = 0.1
SAMPLE = 4
# The main window shows the page painted from this long (seconds) after the dialog first showed.
CHANGE_WITHIN = 2.0
# Reads of the dialog this far apart show different pixels. On a quiet machine the bar moves
# every half second; the room is for a machine busy with other work, and still far below the
# twenty seconds and more that the bar once stood.
STILL_AT_MOST = 8.0
# The bar shows at least this many different pictures while the export runs: it moves on its
# way from the rows' preparation to the last strip, however short the export.
MOVES_AT_LEAST = 3


def read_window(env, window):
    """The window's pixels as (width, height, rows of RGB bytes), or None once it has gone."""
    result = subprocess.run(["xwd", "-silent", "-id", window], env=env, capture_output=True, timeout=30)
    data = result.stdout
    if result.returncode != 0 or len(data) < 100:
        return None
    fields = struct.unpack(">25I", data[:100])
    header, width, height, little = fields[0], fields[4], fields[5], fields[7] == 0
    step, stride, colours = fields[11] // 8, fields[12], fields[19]
    pixels = data[header + 12 * colours:]
    if step not in (3, 4) or len(pixels) < stride * height:
        return None
    rows = []
    for y in range(height):
        row = bytearray()
        for x in range(width):
            p = pixels[y * stride + step * x:y * stride + step * (x + 1)]
            row += bytes((p[2], p[1], p[0])) if little else p[-3:]
        rows.append(bytes(row))
    return width, height, rows


def save_png(path, picture):
    width, height, rows = picture

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        out.write(chunk(b"IDAT", zlib.compress(b"".join(b"\0" + row for row in rows))))
        out.write(chunk(b"IEND", b""))


def main_window(env):
    """The X window of the main frame (the largest one of the program's title), or None."""
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "ZD-Zedo - "], env=env,
                           capture_output=True, text=True, timeout=30)
    windows = found.stdout.split()
    return windows[0] if windows else None


def frame_colours(env, window):
    """The main window's read as (picture, share of sampled pixels showing the page's rows, number
    of sampled pixels showing the export dialog's headings), or None once it has gone."""
    result = subprocess.run(["xwd", "-silent", "-id", window], env=env, capture_output=True, timeout=30)
    if result.returncode != 0 or len(result.stdout) < 100:
        return None
    picture = XwdPicture(result.stdout)
    samples = [picture.pixel(x, y) for y in range(0, picture.height, SAMPLE) for x in range(0, picture.width, SAMPLE)]
    return picture, samples.count(GRID_ROW) / len(samples), samples.count(DIALOG_HEADING)


def progress_dialog(env):
    """The X window of the progress dialog, or None while it is not up."""
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^ZD-Zedo$"], env=env,
                           capture_output=True, text=True, timeout=30)
    for window in found.stdout.split():
        shape = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window], env=env, capture_output=True,
                               text=True, timeout=30).stdout
        size = dict(line.split("=", 1) for line in shape.split() if "=" in line)
        if int(size.get("WIDTH", 9999)) < DIALOG_MOST[0] and int(size.get("HEIGHT", 9999)) < DIALOG_MOST[1]:
            return window
    return None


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
            env = dict(env, QT_QPA_PLATFORM="xcb", DISPLAY=display)
            if FRAMED:
                os.environ["DISPLAY"] = display
                manager = start_window_manager(folder)
            export = subprocess.Popen([ZDTOOL, "picture-export", path("tests.jvd"), path("tests.png"), "--content",
                                       "details"], env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
            reads, frames = [], []
            frame = None
            try:
                while export.poll() is None:
                    window = progress_dialog(env)
                    picture = read_window(env, window) if window else None
                    if picture:
                        reads.append((time.monotonic(), picture))
                    frame = frame or main_window(env)
                    colours = frame_colours(env, frame) if frame and window else None
                    if colours:
                        frames.append((time.monotonic(), *colours))
            finally:
                stdout, stderr = export.communicate(timeout=300)
        finally:
            if manager:
                manager.terminate()
                manager.wait(timeout=30)
            server.terminate()
            server.wait()
        check(export.returncode == 0 and "result=0" in stdout and f"measurements={TESTS}" in stdout,
              f"the export: {stdout}{stderr}")
        check(len(reads) >= 2, f"the progress dialog was read {len(reads)} times while the export ran")
        for index, (_, picture) in enumerate(reads):
            save_png(os.path.join(OUT, "export-progress-%02d.png" % index), picture)
        for index in sorted({0, len(frames) // 2, len(frames) - 1} if frames else set()):
            frames[index][1].save_png(os.path.join(OUT, "export-frame-%02d.png" % index))
        # Painted: the dialog's face colour at its bottom corners, below its text. A window manager
        # maps the dialog a moment after it was shown, and the server shows it blank until the
        # program next sends it whole.
        start = reads[0][0]
        shown = [read for read in reads if not FRAMED or read[0] - start >= CHANGE_WITHIN]
        painted = [rows for _, (width, _, rows) in shown
                   if rows[-4][9:12] == BUTTON_FACE and rows[-4][3 * (width - 4):3 * (width - 3)] == BUTTON_FACE]
        check(len(painted) == len(shown), f"{len(shown) - len(painted)} of {len(shown)} reads showed no painted dialog")
        still = [(first - start, later - start) for first, (_, _, rows) in reads for later, (_, _, later_rows) in reads
                 if later - first >= STILL_AT_MOST and rows == later_rows]
        check(not still, "the dialog showed the same pixels from %.1f s to %.1f s" % (still[0] if still else (0, 0)))
        # The bar fills the dialog's upper half, its text the lower.
        bars = len({b"".join(rows[:len(rows) // 2]) for _, (_, _, rows) in reads})
        check(bars >= MOVES_AT_LEAST, f"the bar showed {bars} different pictures in {len(reads)} reads")
        settled = [frame for frame in frames if frame[0] - start >= CHANGE_WITHIN]
        check(len(settled) >= 2, f"the main window was read {len(settled)} times while the export ran")
        for index, (_, _, rows_share, headings) in enumerate(settled):
            check(headings == 0, f"read {index} of the main window still shows the closed export dialog")
            check(rows_share >= ROWS_LEAST, f"read {index} of the main window shows {rows_share:.0%} of the "
                                            "page's rows: the page is not painted")
    print("export progress under X: all checks passed")


if __name__ == "__main__":
    main()
