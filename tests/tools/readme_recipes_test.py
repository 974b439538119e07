#!/usr/bin/env python3
"""The README's recipes run as written, from the repository's top folder, in a shell without a
display and with a settings store of the test's own: the two stored tests, the project made of
them with a ZD-2's identity and load limit, the download from the simulated ZD-2 without a
screen, and the calibration and its verification against the simulator. The paths "build/default/"
and "/tmp/" of the README are the build folder and a folder of the test; "scripts/run" lines,
which build and start the program, are left out. The recipes leave nothing in the top folder."""

import os
import re
import signal
import subprocess
import sys
import tempfile

from zdtest_util import check

SOURCE, BUILD = sys.argv[1], sys.argv[2]


def code_blocks(readme):
    """The README's indented code blocks, each a list of lines without the indentation."""
    blocks, block, previous = [], [], ""
    for line in readme.splitlines():
        indented = re.match(r"( {4,})\S", line)
        if block and (indented or line.startswith(" " * indent)) and line.strip():
            block.append(line[indent:])
        elif indented and not previous.strip():
            indent = len(indented.group(1))
            block = [line[indent:]]
            blocks.append(block)
        else:
            block = []
        previous = line
    return blocks


def block_with(blocks, text):
    found = [block for block in blocks if any(text in line for line in block)]
    check(len(found) == 1, f"the README has {len(found)} code blocks with {text!r}: {found}")
    return found[0]


class Recipe:
    def __init__(self, work):
        self.work = work
        self.env = {key: value for key, value in os.environ.items()
                    if key not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "ZD_TIME_SCALE")}
        self.env["XDG_CONFIG_HOME"] = os.path.join(work, "config")
        os.makedirs(self.env["XDG_CONFIG_HOME"], mode=0o700)
        self.background = []

    def command(self, text):
        # In one pass, so that a build folder that lies below /tmp keeps its path.
        places = {"build/default/": BUILD + "/", "/tmp/": self.work + "/"}
        return re.sub("|".join(map(re.escape, places)), lambda found: places[found.group(0)], text)

    def run(self, block):
        """Runs the block's commands in turn, each line one command unless the block is one
        command over several lines; a command ending in '&' stays running in the background,
        waited for until its port is in the settings store. Returns what the last one printed."""
        commands = ["\n".join(block)] if block[0].startswith("python3 -c") else block
        printed = ""
        for line in commands:
            if line.startswith("scripts/run"):
                continue
            if line.endswith(" &"):
                self.start(self.command(line[:-2]))
                continue
            result = subprocess.run(["bash", "-c", self.command(line)], cwd=SOURCE, env=self.env, capture_output=True,
                                    text=True, timeout=240)
            check(result.returncode == 0, f"{line}\nexited {result.returncode}: {result.stdout}{result.stderr}")
            printed = result.stdout
        return printed

    def start(self, line):
        # As a shell runs a line ending in '&': in a process group of its own, which the stop
        # signals whole, within the test's session. A session of its own would also put the
        # simulator in a scheduling group of its own (Linux's autogroup), where on a busy machine
        # it was seen left waiting to run for over two seconds, the whole of the calibration's
        # wait for the live stream.
        process = subprocess.Popen(["bash", "-c", line], cwd=SOURCE, env=self.env, stdout=subprocess.PIPE, text=True,
                                   process_group=0)
        self.background.append(process)
        for printed in process.stdout:
            if printed.startswith("com="):
                return
        sys.exit(f"{line}\nended before its port was mapped")

    def stop_background(self):
        for process in self.background:
            os.killpg(process.pid, signal.SIGTERM)
            process.wait(timeout=30)
        self.background = []


def dump(recipe, project):
    """project-dump's facts of each measurement, as one dict each."""
    printed = subprocess.run([os.path.join(BUILD, "tests/tools/zdtool"), "project-dump", project], env=recipe.env,
                             capture_output=True, text=True, check=True).stdout
    measurements = []
    for line in printed.splitlines():
        if re.fullmatch(r"\[\d+\]", line):
            measurements.append({})
        elif measurements and "=" in line:
            key, _, value = line.partition("=")
            measurements[-1][key] = value
    return measurements


def procedures(printed):
    result = []
    for line in printed.splitlines():
        key, _, value = line.partition("=")
        if key == "mode":
            result.append({"mode": value, "message": []})
        elif key == "message":
            result[-1]["message"].append(value)
        elif result:
            result[-1][key] = value
    return result


def main():
    with open(os.path.join(SOURCE, "README.md")) as f:
        blocks = code_blocks(f.read())
    top_before = sorted(os.listdir(SOURCE))
    with tempfile.TemporaryDirectory() as work:
        recipe = Recipe(work)
        try:
            recipe.run(block_with(blocks, "measurement_record"))
            check(os.path.getsize(os.path.join(work, "tests.bin")) == 2 * 238, "two records of 238 bytes")

            recipe.run(block_with(blocks, "project-new"))
            made = dump(recipe, os.path.join(work, "tests.jvd"))
            check(len(made) == 2, f"two measurements: {made}")
            for measurement in made:
                check(measurement["model_load_limit"] == "16000" and measurement["serial_number"] == "VN02-123-4567",
                      f"the identity of a 16 kN ZD-2: {measurement}")

            recipe.run(block_with(blocks, "--records /tmp/tests.bin &"))
            printed = recipe.run(block_with(blocks, "zdtool frame"))
            recipe.stop_background()
            check("records=2" in printed.splitlines(), printed)
            downloaded = dump(recipe, os.path.join(work, "downloaded.jvd"))
            for key in ("device_name", "serial_number", "model", "model_load_limit", "peak_load", "load_limit"):
                check([m[key] for m in downloaded] == [m[key] for m in made],
                      f"the download and the project made at once agree on {key}: {downloaded} {made}")

            printed = recipe.run(block_with(blocks, "zdtool calibrate"))
            recipe.stop_background()
            found = procedures(printed)
            check(len(found) == 2, f"an adjustment and a verification: {printed}")
            adjust, verify = found
            check(adjust["mode"] == "adjust" and adjust["verdict"] == "OK", printed)
            check(verify["mode"] == "verify" and verify["verdict"] == "OK", printed)
        finally:
            recipe.stop_background()
    top_after = sorted(os.listdir(SOURCE))
    check(top_after == top_before, f"the recipes left {sorted(set(top_after) - set(top_before))} in the top folder")
    print("ok")


main()
