#!/usr/bin/env python3
"""The main window's place kept over restarts on a real X server (Xvfb at 1280 x 900; with
--window-manager under twm on it). The program starts with no stored settings; its window (638 x
808 then) is moved partly off the left edge, off the top and right edges, to the top-left corner
and past the bottom-right corner, each time closed with File > Exit and started three times
after that: every start shows the window at the size it had, its frame (title bar and all) on
the screen. The window's size and place, and those of the frame a window manager puts around it,
are read from the X server with xwininfo. Exits 77 (skipped) when Xvfb, xdotool, xwininfo or the
window manager is missing.

window_place_xserver_test.py PROGRAM [--window-manager]"""

import os
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "support"))
sys.path.insert(0, os.path.join(HERE, "..", "platform", "ui_xserver"))
from run_under_x_server import start_window_manager  # noqa: E402
from x_server import skip_without, start_x_server, use_folders_in  # noqa: E402
from x_windows import find_window, stop_program, visible_windows, wait_for, wait_for_new_window, xdotool  # noqa: E402,E501

PROGRAM = os.path.abspath(sys.argv[1])
FRAMED = "--window-manager" in sys.argv[2:]
SCREEN_WIDTH, SCREEN_HEIGHT = 1280, 900
# Where the window's corner is put (the window manager puts its frame's corner a little off it).
PLACES = (("partly off the left edge", -202, 98), ("off the top and right edges", 798, -7),
          ("at the top-left corner", 0, 0), ("past the bottom-right corner", 900, 600))
RESTARTS = 3
# The sanitizer build on a busy machine takes seconds where the plain build takes a frame.
SHOWN_WITHIN = 30
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
    return condition


def window_info(window, *options):
    return subprocess.run(["xwininfo", "-id", window, *options], capture_output=True, text=True, timeout=30).stdout


def outline(window, with_border):
    """The window's corner on the screen and its size, with its border or without, as the X
    server has it. (xdotool's place of a window that a window manager put into a frame is off by
    the frame.)"""
    values = {}
    for line in window_info(window).splitlines():
        key, _, value = line.strip().partition(":")
        values[key] = value.strip()
    border = int(values["Border width"]) if with_border else 0
    return (int(values["Absolute upper-left X"]) - border, int(values["Absolute upper-left Y"]) - border,
            int(values["Width"]) + 2 * border, int(values["Height"]) + 2 * border)


def outermost(window):
    """The window manager's frame around the window, or the window itself on the bare server:
    the ancestor just below the root window."""
    while True:
        parent = next(line.split()[3] for line in window_info(window, "-tree").splitlines()
                      if line.strip().startswith("Parent window id:"))
        if "(the root window)" in window_info(parent, "-tree").splitlines()[1]:
            return window
        window = parent


def geometry(window):
    """The client area's corner on the screen and its size, and those of its frame: the window
    manager's frame with its title bar, inside the line the window manager draws around it. The
    program places that frame, as the toolkit knows it; at the screen's corner the line lies off
    the screen."""
    return outline(window, True), outline(outermost(window), False)


def settled_geometry(window):
    """The geometry once two reads half a second apart agree: a window manager frames the window
    and may move it onto the screen a moment after it showed."""
    last = geometry(window)
    for _ in range(20):
        time.sleep(0.5)
        again = geometry(window)
        if again == last:
            return again
        last = again
    return last


class Program:
    def __init__(self, folder):
        self.log = open(os.path.join(folder, "program.log"), "ab")
        self.process = subprocess.Popen([PROGRAM], cwd=folder, stdout=self.log, stderr=self.log,
                                        stdin=subprocess.DEVNULL)
        self.window = wait_for(lambda: find_window("ZD-Zedo"), SHOWN_WITHIN)

    def exit_by_menu(self):
        """File > Exit from the keyboard, which saves the window's place as the close box does."""
        xdotool("windowfocus", "--sync", self.window)
        known = visible_windows()
        xdotool("key", "alt+f")
        if check(wait_for_new_window(known) is not None, "Alt+F opened no File menu"):
            xdotool("key", "x")
        try:
            self.process.wait(timeout=SHOWN_WITHIN)
        except subprocess.TimeoutExpired:
            check(False, "File > Exit did not end the program")
            self.process.kill()
            self.process.wait()
        self.log.close()


def on_screen(shape):
    x, y, width, height = shape
    return x >= 0 and y >= 0 and x + width <= SCREEN_WIDTH and y + height <= SCREEN_HEIGHT


def main():
    skip_without("Xvfb", "xdotool", "xwininfo", *(("twm",) if FRAMED else ()))
    with tempfile.TemporaryDirectory() as folder:
        use_folders_in(folder)
        os.environ["QT_QPA_PLATFORM"] = "xcb"
        server, display = start_x_server(folder, SCREEN_WIDTH, SCREEN_HEIGHT)
        os.environ["DISPLAY"] = display
        manager = None
        try:
            if FRAMED:
                manager = start_window_manager(folder)
            program = Program(folder)
            if not check(program.window is not None, "the main window did not appear"):
                return
            size = settled_geometry(program.window)[0][2:]
            print("first start: %d x %d" % size)
            for what, x, y in PLACES:
                xdotool("windowmove", "--sync", program.window, str(x), str(y))
                print("%s: moved to %d, %d, %d x %d" % ((what,) + settled_geometry(program.window)[1]))
                program.exit_by_menu()
                for restart in range(1, RESTARTS + 1):
                    program = Program(folder)
                    if not check(program.window is not None, "%s, start %d: no main window" % (what, restart)):
                        return
                    client, frame = settled_geometry(program.window)
                    print("%s, start %d: %d, %d, %d x %d in a frame at %d, %d, %d x %d"
                          % ((what, restart) + client + frame))
                    check(client[2:] == size, "%s, start %d: the window came back %d x %d, not %d x %d"
                          % ((what, restart) + client[2:] + size))
                    check(on_screen(frame), "%s, start %d: the window (%d, %d, %d x %d) is not on the screen"
                          % ((what, restart) + frame))
                    if restart < RESTARTS:
                        program.exit_by_menu()
            program.exit_by_menu()
            program = None
        finally:
            if manager:
                manager.terminate()
                manager.wait(timeout=30)
            stop_program(program.process if program else None, server)
    for failure in failures:
        print("FAILED: " + failure)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
