"""Windows of a program on a real X server, found and waited for through xdotool, and the text
of their fields read back through the clipboard (xclip), for the tests that drive the program
from outside."""

import os
import subprocess
import time

# The focus that follows the pointer, as xdotool names it.
POINTER_ROOT = "1"
# What the clipboard holds before a field's text is copied into it, never a field's own text.
CLIPBOARD_MARK = "no field's text was copied %d" % os.getpid()


def xdotool(*args):
    return subprocess.run(["xdotool", *args], capture_output=True, text=True, timeout=30)


def visible_windows():
    return set(xdotool("search", "--onlyvisible", "--name", "").stdout.split())


def find_window(name):
    """The first visible window whose title holds the name, or None."""
    ids = xdotool("search", "--onlyvisible", "--name", name).stdout.split()
    return ids[0] if ids else None


def wait_for(condition, timeout):
    """The condition's first true answer within the timeout (seconds), or None."""
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        found = condition()
        if found:
            return found
        time.sleep(0.1)
    return None


def wait_for_new_window(known, timeout=10.0):
    """A window mapped since the known ones were listed (a popup has no title to search by)."""
    return wait_for(lambda: max(visible_windows() - known, key=int, default=None), timeout)


def keys_go_to(window):
    """Whether keys typed now reach the window: it has the server's focus, or the focus follows
    the pointer and the pointer is in it."""
    focus = xdotool("getwindowfocus", "-f").stdout.strip()
    if focus == window:
        return True
    return focus == POINTER_ROOT and "WINDOW=" + window in xdotool("getmouselocation", "--shell").stdout.split()


def where_keys_go():
    """The window with the server's focus and the one under the pointer, for a failure."""
    pointer = dict(line.split("=") for line in xdotool("getmouselocation", "--shell").stdout.split())
    return " (the focus is at %s, the pointer in %s)" % (xdotool("getwindowfocus", "-f").stdout.strip(),
                                                         pointer.get("WINDOW"))


def field_text():
    """The text of the field that has the keyboard, as copied from it by Ctrl+A and Ctrl+C, or
    None when no copy came within ten seconds. The clipboard is taken first, so that an old copy
    is never read as the field's."""
    taken = subprocess.Popen(["xclip", "-selection", "clipboard", "-i"], stdin=subprocess.PIPE,
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    taken.communicate(CLIPBOARD_MARK.encode())
    wait_for(lambda: clipboard() == CLIPBOARD_MARK, 10)
    xdotool("key", "ctrl+a", "ctrl+c")
    return wait_for(copied_text, 10)


def copied_text():
    """What the clipboard holds, unless it is still the mark or nothing."""
    held = clipboard()
    return held if held != CLIPBOARD_MARK else None


def clipboard():
    read = subprocess.run(["xclip", "-selection", "clipboard", "-o"], capture_output=True, timeout=30)
    return read.stdout.decode(errors="replace") if read.returncode == 0 else None


def stop_program(program, server):
    """Ends the program (killed when it does not end within 20 s) and then its X server."""
    if program:
        program.terminate()
        try:
            program.wait(timeout=20)
        except subprocess.TimeoutExpired:
            program.kill()
    server.terminate()
    server.wait(timeout=20)
