# sim_judge.py -- finish times of driving scripts on a level, as zambrello-sim reports them
#
# Many scripts go to one `zambrello-sim --rank LEVEL SCRIPT... --json` call:
# the level is loaded once and the runs share the machine's processors, far
# faster than a process per script. The simulator is the game's own car, so
# its times are the ones a player sees.

import collections
import json
import os
import subprocess
import tempfile

from levels import REPO_DIR

SIM_NAME = "zambrello-sim"
# The repository's own build.
DEFAULT_SIM = os.path.join(REPO_DIR, "build", SIM_NAME)


class SimError(RuntimeError):
    pass


# A run's finish time in ms (None when it did not finish) and how often a wall stopped the car.
Run = collections.namedtuple("Run", "time_ms wall_stops")


def runs_of_files(sim, root, level, paths, max_time_ms=None, jobs=1):
    """The Run of each script file, `jobs` runs at a time.

    The simulator runs in `root`, the folder that holds data/; it must know
    the level and read every script."""
    if not paths:
        return []
    command = [sim, "--rank", str(level)] + [os.path.abspath(path) for path in paths] + ["--json", "-j", str(jobs)]
    if max_time_ms is not None:
        command += ["--max-time", str(max_time_ms)]
    done = subprocess.run(command, cwd=root, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if done.returncode != 0:
        raise SimError("%s failed (status %d): %s" % (sim, done.returncode, done.stderr.decode(errors="replace")))
    found = {run["script"]: Run(run["time_ms"], run["wall_stops"]) for run in json.loads(done.stdout)["runs"]}
    return [found[os.path.abspath(path)] for path in paths]


def runs(sim, root, level, texts, max_time_ms=None, jobs=1):
    """The Run of each script text, `jobs` runs at a time."""
    with tempfile.TemporaryDirectory(prefix="zambrello-judge-") as folder:
        paths = []
        for index, text in enumerate(texts):
            path = os.path.join(folder, "%05d.txt" % index)
            with open(path, "w", encoding="ascii") as out:
                out.write(text)
            paths.append(path)
        return runs_of_files(sim, root, level, paths, max_time_ms, jobs)
