#!/usr/bin/env python3
"""scripts/run in a throw-away tree whose package installer, cmake and program are stand-ins
that write down where they ran: started from another folder with a project named without its
folder, the build runs in the repository, while the program runs in the folder it was started
from, with the name as given, and without a display on the offscreen platform."""

import json
import os
import shutil
import stat
import subprocess
import sys
import tempfile

RECORDER = """#!/usr/bin/env python3
import json, os, sys
with open(os.environ["RUN_RECORD"], "a") as f:
    f.write(json.dumps({"who": os.path.basename(sys.argv[0]), "cwd": os.getcwd(), "args": sys.argv[1:],
                        "platform": os.environ.get("QT_QPA_PLATFORM")}) + "\\n")
"""


def stand_in(path):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(RECORDER)
    os.chmod(path, os.stat(path).st_mode | stat.S_IXUSR)


def main():
    run_script = sys.argv[1]
    with tempfile.TemporaryDirectory() as work:
        work = os.path.realpath(work)
        top = os.path.join(work, "repository")
        os.makedirs(os.path.join(top, "scripts"))
        shutil.copy(run_script, os.path.join(top, "scripts", "run"))
        stand_in(os.path.join(top, "scripts", "install-deps"))
        stand_in(os.path.join(top, "build", "default", "app", "zd-zedo"))
        stand_in(os.path.join(work, "bin", "cmake"))
        projects = os.path.join(work, "projects")
        os.makedirs(projects)
        record = os.path.join(work, "record.txt")
        env = {key: value for key, value in os.environ.items()
               if key not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
        env.update(RUN_RECORD=record, PATH=os.path.join(work, "bin") + os.pathsep + env.get("PATH", ""))
        result = subprocess.run([os.path.join(top, "scripts", "run"), "six.jvd"], cwd=projects, env=env,
                                capture_output=True, text=True, timeout=60)
        if result.returncode != 0:
            sys.exit(f"scripts/run exited {result.returncode}: {result.stdout}{result.stderr}")
        with open(record) as f:
            runs = [json.loads(line) for line in f]
        who = [run["who"] for run in runs]
        if who != ["install-deps", "cmake", "cmake", "zd-zedo"]:
            sys.exit(f"ran {who}")
        for run in runs[:3]:
            if run["cwd"] != top:
                sys.exit(f"{run['who']} ran in {run['cwd']}, not in the repository {top}")
        program = runs[3]
        if program["cwd"] != projects or program["args"] != ["six.jvd"]:
            sys.exit(f"the program ran in {program['cwd']} with {program['args']}, not in {projects} with six.jvd")
        if program["platform"] != "offscreen":
            sys.exit(f"without a display the program ran on {program['platform']}")
    print("ok")


main()
