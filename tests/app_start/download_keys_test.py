#!/usr/bin/env python3
"""The keyboard stays with the program through a download, on a real X server under a window
manager whose focus follows the pointer (twm on Xvfb at 1280 x 900), with the pointer resting in
the main window and never moved. First a search at a COM port where nothing answers: the
wizard's Retry question answered with Escape, Tab on the search result goes to Back and Return
goes back to the port page, whose Return searches again; Escape then closes the wizard and Alt+F
opens the File menu. Then Device > Download all from the keyboard, the connection wizard set to
scan all ports again and gone through with Return, the download's progress window shown and
hidden, and then Alt+F opens the File menu with no click. Then once more, already connected:
the question whether to save the downloaded project answered No with Alt+N, the progress window
again, and Alt+F again.
Exits 77 (skipped) when Xvfb, xdotool or twm is missing.

download_keys_test.py PROGRAM ZD2SIM"""

import os
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "support"))
sys.path.insert(0, os.path.join(HERE, "..", "tools"))
sys.path.insert(0, os.path.join(HERE, "..", "platform", "ui_xserver"))
from run_under_x_server import start_window_manager  # noqa: E402
from x_server import skip_without, start_x_server, use_folders_in  # noqa: E402
from x_windows import find_window, stop_program, visible_windows, wait_for, wait_for_new_window, xdotool  # noqa: E402,E501
from zdtest_util import Simulator, measurement_record  # noqa: E402

PROGRAM, ZD2SIM = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
COM = 46
# A COM number the settings store maps to nothing: a search there finds no instrument.
EMPTY_COM = 47
WIZARD = "Select and connect the device"
# Inside the main window, clear of the windows that open over it.
POINTER = (60, 700)
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
    return condition


def titled_with_the_program_name():
    """The download's progress window or a message box, both titled with the program's name
    alone."""
    found = xdotool("search", "--onlyvisible", "--name", "^ZD-Zedo$").stdout.split()
    return found[0] if found else None


def go_through_wizard():
    """Return on each page until the wizard has gone: Next on the first, Finish once the search
    has found the instrument (while it searches, Finish is disabled and Return does nothing)."""
    end = time.monotonic() + 120
    while time.monotonic() < end:
        xdotool("key", "Return")
        if wait_for(lambda: find_window(WIZARD) is None, 1.5):
            return True
    return False


def await_progress_shown_and_hidden(what):
    progress = wait_for(titled_with_the_program_name, 60)
    if check(progress is not None, what + ": no progress window showed"):
        check(wait_for(lambda: progress not in visible_windows(), 60), what + ": the progress window stayed")


def alt_f_opens_the_file_menu(what):
    # The window manager's own windows are many; a menu is a new window of its own.
    known = visible_windows()
    xdotool("key", "alt+f")
    menu = wait_for_new_window(known)
    if check(menu is not None, what + ": Alt+F opened no menu"):
        xdotool("key", "Escape")
        wait_for(lambda: menu not in visible_windows(), 10)


def retry_box_answered_with_escape(wizard, what):
    """The search's Retry question, titled like the wizard, answered Cancel with Escape."""
    box = wait_for(lambda: next((w for w in xdotool("search", "--onlyvisible", "--name", "^" + WIZARD + "$")
                                 .stdout.split() if w != wizard), None), 30)
    if not check(box is not None, what + ": no Retry question"):
        return False
    xdotool("key", "Escape")
    return check(wait_for(lambda: box not in visible_windows(), 10), what + ": Escape left the Retry question")


def back_from_an_empty_search():
    """A search at a COM port where nothing answers: its Retry question answered with Escape,
    then Tab takes the focus from the result page to Back (its list is disabled, Finish too)
    and Return goes back to the port page, where Return searches again."""
    xdotool("key", "--delay", "200", "alt+d", "Return")
    wizard = wait_for(lambda: find_window(WIZARD), 30)
    if not check(wizard is not None, "no connection wizard for the empty port"):
        return False
    # The port page opens at the kind's list: Tab, Space clear the scan of all ports, and Tab
    # passes the disabled stop-at-first box on to the COM number.
    xdotool("key", "--delay", "100", "Tab", "space", "Tab", "ctrl+a", *str(EMPTY_COM), "Return")
    if not retry_box_answered_with_escape(wizard, "the search at the empty port"):
        return False
    xdotool("key", "--delay", "200", "Tab", "Return", "Return")
    if not retry_box_answered_with_escape(wizard, "Tab and Return on the search result, then Return"):
        return False
    xdotool("key", "Escape")
    return check(wait_for(lambda: find_window(WIZARD) is None, 10), "Escape left the wizard")


def download_twice():
    frame = wait_for(lambda: find_window("ZD-Zedo"), 30)
    if not check(frame is not None, "the main window did not appear"):
        return
    xdotool("mousemove", *map(str, POINTER))
    check(wait_for(lambda: xdotool("getwindowfocus").stdout.strip() == frame, 10),
          "the window manager did not give the main window the keyboard")
    if not back_from_an_empty_search():
        return
    alt_f_opens_the_file_menu("after the wizard closed at an empty port")
    xdotool("key", "--delay", "200", "alt+d", "Return")
    if not check(wait_for(lambda: find_window(WIZARD), 30) is not None, "no connection wizard"):
        return
    # The wizard remembers the port typed before: Tab, Space scan all ports again.
    xdotool("key", "--delay", "100", "Tab", "space")
    check(go_through_wizard(), "the wizard did not end with Return")
    await_progress_shown_and_hidden("through the wizard")
    alt_f_opens_the_file_menu("after the download through the wizard")

    xdotool("key", "--delay", "200", "alt+d", "Return")
    box = wait_for(titled_with_the_program_name, 30)
    if not check(box is not None, "no question whether to save the downloaded project"):
        return
    xdotool("key", "alt+n")
    check(wait_for(lambda: box not in visible_windows(), 10), "Alt+N left the question")
    await_progress_shown_and_hidden("already connected")
    alt_f_opens_the_file_menu("after the download already connected")


def main():
    skip_without("Xvfb", "xdotool", "twm")
    with tempfile.TemporaryDirectory() as folder:
        use_folders_in(folder)
        records = os.path.join(folder, "two.bin")
        with open(records, "wb") as out:
            out.write(measurement_record(3, (2021, 7, 15, 14, 5, 9), 1001, 1, 8000, 57, 20, [(0, 70), (2, 30), (0, 0)]))
            out.write(measurement_record(4, (2021, 7, 16, 9, 0, 0), 1002, 1, 6000, 41, 10, [(1, 100), (0, 0), (0, 0)]))
        os.environ["QT_QPA_PLATFORM"] = "xcb"
        server, display = start_x_server(folder, 1280, 900)
        os.environ["DISPLAY"] = display
        program = manager = None
        try:
            manager = start_window_manager(folder)
            with Simulator(ZD2SIM, dict(os.environ), "--pty", "--com", str(COM), "--records", records):
                log = open(os.path.join(folder, "program.log"), "wb")
                program = subprocess.Popen([PROGRAM], cwd=folder, stdout=log, stderr=log, stdin=subprocess.DEVNULL)
                download_twice()
        finally:
            if manager:
                manager.terminate()
                manager.wait(timeout=30)
            stop_program(program, server)
    for failure in failures:
        print("FAILED: " + failure)
    sys.exit(1 if failures else 0)


main()
