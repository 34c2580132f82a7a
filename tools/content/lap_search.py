#!/usr/bin/python3
# lap_search.py -- a level's record lap from the lap search (zambrello-search), checked in zambrello-sim
#
#     /usr/bin/python3 tools/content/lap_search.py LEVEL [-j N] [--search-program PATH] [--sim PATH]
#                      [--root DIR] [--write] [-- SEARCH OPTIONS...]
#
# Writes the level's lap guide (lap_guide.py) to a temporary file, runs the
# search on it with each of SETTINGS and the level's WIDER_SETTINGS (or with
# the options given after --), then drives each lap found in zambrello-sim,
# which must finish it cleanly (no wall touched) in exactly the time the
# search reported; the fastest lap counts, the first on a tie. The search is
# deterministic: the same level and settings give the same script on any
# machine and with any number of threads, so a record lap can always be
# found again. With --write the lap becomes
# tools/content/best/levelNN.txt, unless the lap there is a clean one at least
# as fast: a search is no proof, and a faster lap found some other way (by a
# player, say) is kept.

import argparse
import os
import re
import subprocess
import sys
import tempfile
import time

# Installed, the modules beside this file belong to the system: no caches of
# them are written there.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.realpath(__file__)))

import lap_guide  # noqa: E402
import level_description  # noqa: E402
from sim_judge import DEFAULT_SIM, REPO_DIR, SimError, runs, runs_of_files  # noqa: E402

SEARCH_NAME = "zambrello-search"
# The repository's own build.
DEFAULT_SEARCH = os.path.join(REPO_DIR, "build", SEARCH_NAME)
FOUND = re.compile(r"a clean lap in \S+ \((\d+) ms\)")
# The search's two ways of keeping its beam. By kind (its defaults): of every
# kind of car (speed, place across the track, heading to it), those furthest
# along, which keeps cars that brake in time for a hairpin. The furthest of
# all, on coarser cells: a narrower net that gets further on open tracks and
# gives up on hairpins. Each finds the faster lap on some levels.
SETTINGS = [
    [],
    ["--per-kind", "10000000", "--beam", "20000", "--cell-px", "4", "--cell-degrees", "3", "--cell-speed", "0.1"],
]
# Levels where a wider search pays, tried after SETTINGS: level 15's
# hairpins and chicane want more cars of each kind and finer kinds (13.06 s
# against 14.28, for some four minutes of one core more).
WIDER_SETTINGS = {
    15: [["--per-kind", "256", "--across-bands", "12", "--heading-band", "10"]],
}
# The search's status when it found no lap within its settings.
NO_LAP = 2


class SearchError(RuntimeError):
    pass


def best_path(root, level):
    return os.path.join(root, "tools", "content", "best", "level%02d.txt" % level)


def search(program, root, level, jobs=1, options=()):
    """The lap the search finds on the level with `options`: (script text or None when it finds none, its time
    in ms, the search's own report line, seconds taken). Raises SearchError when the search fails."""
    design = level_description.read(lap_guide.description_path(root, level))
    with tempfile.TemporaryDirectory(prefix="zambrello-search-") as folder:
        guide = os.path.join(folder, "guide.json")
        script = os.path.join(folder, "lap.txt")
        with open(guide, "w", encoding="ascii") as out:
            out.write(lap_guide.guide_text(design))
        began = time.monotonic()
        done = subprocess.run([program, str(level), "--guide", guide, "--output", script, "-j", str(jobs)]
                              + list(options), cwd=root, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        seconds = time.monotonic() - began
        report = done.stderr.decode(errors="replace").strip()
        if done.returncode == NO_LAP:
            return None, None, report, seconds
        found = FOUND.search(report)
        if done.returncode != 0 or not found:
            raise SearchError("level %d: %s failed (status %d): %s" % (level, program, done.returncode, report))
        with open(script, encoding="ascii") as lap:
            text = lap.read()
    return text, int(found.group(1)), report, seconds


def check_lap(sim, root, level, text, time_ms):
    """Raises SearchError unless zambrello-sim drives `text` to a clean finish in exactly time_ms."""
    [run] = runs(sim, root, level, [text])
    if run.time_ms != time_ms or run.wall_stops:
        raise SearchError("level %d: zambrello-sim drives the lap found to %s ms with %d wall stops, not %d ms clean"
                          % (level, run.time_ms, run.wall_stops, time_ms))


def stored_lap(sim, root, level):
    """The time in ms of the level's stored best lap when it is a clean finish, else None."""
    path = best_path(root, level)
    if not os.path.exists(path):
        return None
    [run] = runs_of_files(sim, root, level, [path])
    return run.time_ms if run.time_ms is not None and run.wall_stops == 0 else None


def search_level(program, sim, root, level, jobs=1, options=None, write=False, log=sys.stderr):
    """Searches the level with each of SETTINGS and its WIDER_SETTINGS, or with `options` alone, checks each lap
    in zambrello-sim and, with `write`, keeps the fastest as the level's best lap unless the stored one is a clean
    lap at least as fast. Returns (script text, time in ms); raises SearchError when no setting finds a lap."""
    text, time_ms = None, None
    for setting in SETTINGS + WIDER_SETTINGS.get(level, []) if options is None else [options]:
        found_text, found_ms, report, seconds = search(program, root, level, jobs, setting)
        print("%s (%.0f s in all)" % (report, seconds), file=log)
        if found_text is None:
            continue
        check_lap(sim, root, level, found_text, found_ms)
        if time_ms is None or found_ms < time_ms:
            text, time_ms = found_text, found_ms
    if text is None:
        raise SearchError("level %d: no clean lap found" % level)
    if write:
        stored_ms = stored_lap(sim, root, level)
        if stored_ms is not None and stored_ms <= time_ms:
            print("level %d: kept %s (%d ms)" % (level, os.path.relpath(best_path(root, level), root), stored_ms),
                  file=log)
        else:
            os.makedirs(os.path.dirname(best_path(root, level)), exist_ok=True)
            with open(best_path(root, level), "w", encoding="ascii") as out:
                out.write(text)
    return text, time_ms


def main(argv):
    parser = argparse.ArgumentParser(description="Search a level's record lap and check it in zambrello-sim.",
                                     epilog="Options after -- go to zambrello-search itself.")
    parser.add_argument("level", type=int, help="the level's number (levels/levelNN.toml)")
    parser.add_argument("-j", "--jobs", type=int, default=os.cpu_count() or 1, help="threads of the search")
    parser.add_argument("--search-program", default=DEFAULT_SEARCH,
                        help="the zambrello-search binary (default build/zambrello-search)")
    parser.add_argument("--sim", default=DEFAULT_SIM, help="the zambrello-sim binary (default build/zambrello-sim)")
    parser.add_argument("--root", default=REPO_DIR, help="the folder that holds levels/, data/ and tools/content/best/")
    parser.add_argument("--write", action="store_true", help="keep the lap as tools/content/best/levelNN.txt")
    # What follows "--" goes to the search as it is, instead of SETTINGS.
    split = argv.index("--") if "--" in argv else len(argv)
    options = parser.parse_args(argv[1:split])
    options.options = argv[split + 1:] if split < len(argv) else None
    try:
        text, _ = search_level(options.search_program, options.sim, options.root, options.level, options.jobs,
                               options.options, options.write)
    except (OSError, SimError, SearchError, level_description.DescriptionError) as error:
        print(str(error).strip(), file=sys.stderr)
        return 1
    if not options.write:
        sys.stdout.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
