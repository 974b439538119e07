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
from x_windows import find_window, stop_program, wait_for, xdotool  # noqa: E402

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


def window_info(window):
    """What xwininfo says of the window: its place, size and border, and its parent."""
    values = {}
    output = subprocess.run(["xwininfo", "-id", window, "-stats", "-tree"], capture_output=True, text=True,
                            timeout=30).stdout
    for line in output.splitlines():
        key, _, value = line.strip().partition(":")
        values[key] = value.strip()
    return values


def outline(values, with_border):
    """The window's corner on the screen and its size, with its border or without, as the X
    server has it. (xdotool's place of a window that a window manager put into a frame is off by
    the frame.)"""
    border = int(values["Border width"]) if with_border else 0
    return (int(values["Absolute upper-left X"]) - border, int(values["Absolute upper-left Y"]) - border,
            int(values["Width"]) + 2 * border, int(values["Height"]) + 2 * border)


def geometry(window):
    """The client area's corner on the screen and its size, those of its frame, and whether the
    window manager has framed the window yet (always so on the bare server, which frames none).
    The frame is the window manager's with its title bar, inside the line the window manager
    draws around it: the ancestor just below the root window, or the window itself on the bare
    server. The program places that frame, as the toolkit knows it; at the screen's corner the
    line lies off the screen."""
    values = window_info(window)
    client = outline(values, True)
    outermost = window
    while "(the root window)" not in values["Parent window id"]:
        outermost = values["Parent window id"].split()[0]
        values = window_info(outermost)
    return client, outline(values, False), not FRAMED or outermost != window


def placed_geometry(window, placed=lambda client, frame: True):
    """The geometry once the window manager has framed the window and placed(client, frame)
    holds: a window manager frames the window, and the program moves the frame onto the screen,
    a moment after the window showed, seconds later on a busy machine. The last read when that
    does not come within SHOWN_WITHIN, for the checks to report."""
    end = time.monotonic() + SHOWN_WITHIN
    while True:
        client, frame, framed = geometry(window)
        if framed and placed(client, frame) or time.monotonic() >= end:
            return client, frame
        time.sleep(0.05)


class Program:
    def __init__(self, folder):
        self.log = open(os.path.join(folder, "program.log"), "ab")
        self.process = subprocess.Popen([PROGRAM], cwd=folder, stdout=self.log, stderr=self.log,
                                        stdin=subprocess.DEVNULL)
        self.window = wait_for(lambda: find_window("ZD-Zedo"), SHOWN_WITHIN)

    def open_file_menu(self):
        """Alt+F: the File menu's window, or None when no menu opened. The menu is a window of
        its own on the root window; the window manager maps windows inside its frame as the
        focus comes and goes, which are no menu."""
        xdotool("windowfocus", "--sync", self.window)
        known = top_level_windows()
        xdotool("key", "alt+f")
        menu = wait_for(lambda: max(top_level_windows() - known, key=int, default=None), 10)
        check(menu is not None, "Alt+F opened no File menu")
        return menu

    def exit_by_menu(self):
        """File > Exit from the keyboard, which saves the window's place as the close box does."""
        self.choose_exit(self.open_file_menu())

    def exit_moved_to(self, x, y):
        """Moves the window to (x, y) and ends the program by File > Exit; the frame's place then.
        Under the window manager each place leaves the frame partly off the screen (at the corner,
        the line around it), and the program moves a window it has just shown onto the work area
        for a few rounds of its event loop after the frame came, which may undo the move: the move
        is made again until the frame is still off the screen with the File menu open, when the
        program has handled the move. (xdotool's --sync would wait for ever for a move that the
        program undid before xdotool saw it.)"""
        end = time.monotonic() + SHOWN_WITHIN
        while True:
            xdotool("windowmove", self.window, str(x), str(y))
            menu = self.open_file_menu()
            frame = geometry(self.window)[1]
            if not FRAMED or not on_screen(frame) or menu is None or time.monotonic() >= end:
                break
            xdotool("key", "Escape", "Escape")
            wait_for(lambda: menu not in top_level_windows(), SHOWN_WITHIN)
        check(not FRAMED or not on_screen(frame), "the program moved the window back onto the screen each time")
        self.choose_exit(menu)
        return frame

    def choose_exit(self, menu):
        """Exit from the open File menu; the program ends."""
        if menu is not None:
            xdotool("key", "x")
        try:
            self.process.wait(timeout=SHOWN_WITHIN)
        except subprocess.TimeoutExpired:
            check(False, "File > Exit did not end the program")
            self.process.kill()
            self.process.wait()
        self.log.close()


def top_level_windows():
    """The visible windows on the root window."""
    return set(xdotool("search", "--onlyvisible", "--maxdepth", "1", "--name", "").stdout.split())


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
            size = placed_geometry(program.window)[0][2:]
            print("first start: %d x %d" % size)
            for what, x, y in PLACES:
                print("%s: moved to %d, %d, %d x %d" % ((what,) + program.exit_moved_to(x, y)))
                for restart in range(1, RESTARTS + 1):
                    program = Program(folder)
                    if not check(program.window is not None, "%s, start %d: no main window" % (what, restart)):
                        return
                    client, frame = placed_geometry(
                        program.window, lambda client, frame: client[2:] == size and on_screen(frame))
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
