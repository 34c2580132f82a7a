#!/usr/bin/python3
# make_level.py -- makes a level from its description file: picture, mask, the simulator's check, a first script
#
#     tools/content/make_level.py DESCRIPTION.toml [--data-dir DIR] [--examples-dir DIR] [--sim PATH]
#
# Reads levelNN.toml (level_description.py: a message naming the file and the
# field for every fault), draws data/levelNNimage.jpg and data/levelNNmask.png
# (level_images.py), has zambrello-sim --check look at the level, plans
# examples/levelNN.txt with the lap planner (plan_script.py) and drives it in
# zambrello-sim, which must finish it in the planner's time to the step. The
# folders are data/ and examples/ under the working folder unless the options
# say otherwise: the game reads data/ there, and finds its car and font there
# too (copied from the game's data/ when missing). The same description always
# gives the same files, byte for byte. Runs from any folder, also through a
# link: its modules are the files beside it.
#
# Exit status: 0 made; 1 the description cannot make a drivable level (one
# line per fault on stderr) or a file cannot be written; 2 a bad command line
# or no simulator.

import argparse
import contextlib
import os
import shutil
import subprocess
import sys
import tempfile

# Installed, the modules beside this file belong to the system: no caches of
# them are written there, where removing the game would leave them behind.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.realpath(__file__)))

import car_model  # noqa: E402
import level_description  # noqa: E402
import level_images  # noqa: E402
import plan_script  # noqa: E402
from level_description import DescriptionError  # noqa: E402
from levels import REPO_DIR  # noqa: E402
from sim_judge import DEFAULT_SIM, SIM_NAME  # noqa: E402

# What else the game loads from data/: a folder of one's own gets the game's.
GAME_FILES = ["vehicle.png", "font.png"]
SIM_TIMEOUT_S = 120


def find_sim(given=None):
    """The simulator: `given`, else the repository's build/zambrello-sim, else zambrello-sim on PATH; or None."""
    # Absolute: the simulator runs in another working folder.
    if given:
        return os.path.abspath(given) if os.access(given, os.X_OK) and os.path.isfile(given) else None
    if os.access(DEFAULT_SIM, os.X_OK):
        return DEFAULT_SIM
    found = shutil.which(SIM_NAME)
    return found and os.path.abspath(found)


@contextlib.contextmanager
def _game_folder(data_dir):
    """A working folder whose data/ is `data_dir`: zambrello-sim reads the level from data/ there."""
    data_dir = os.path.abspath(data_dir)
    if os.path.basename(data_dir) == "data":
        yield os.path.dirname(data_dir)
        return
    with tempfile.TemporaryDirectory(prefix="make_level.") as folder:
        os.symlink(data_dir, os.path.join(folder, "data"))
        yield folder


def _add_game_files(data_dir):
    """Copies the car and the font into `data_dir` when they are not there, so that the game runs beside it."""
    for name in GAME_FILES:
        path, shipped = os.path.join(data_dir, name), os.path.join(REPO_DIR, "data", name)
        if not os.path.exists(path) and os.path.isfile(shipped):
            shutil.copyfile(shipped, path)
            print("  copied the game's %s into %s" % (name, data_dir))


def _run_sim(description_path, sim, folder, arguments):
    try:
        done = subprocess.run([sim] + arguments, cwd=folder, capture_output=True, text=True, errors="replace",
                              timeout=SIM_TIMEOUT_S)
    except subprocess.TimeoutExpired:
        raise DescriptionError(description_path, ["%s %s: no answer after %d s"
                                                  % (SIM_NAME, " ".join(arguments), SIM_TIMEOUT_S)]) from None
    return done.returncode, done.stdout.splitlines(), done.stderr.splitlines()


def _check(description_path, sim, folder, number):
    status, _, warnings = _run_sim(description_path, sim, folder, ["--check", str(number)])
    if status != 0:
        raise DescriptionError(description_path, ["%s --check %d: %s" % (SIM_NAME, number, line)
                                                  for line in warnings or ["exit status %d" % status]])


def _drive(description_path, sim, folder, number, script_path, finish_ms):
    status, report, errors = _run_sim(description_path, sim, folder,
                                      [str(number), os.path.abspath(script_path), "--quiet"])
    # The result line, wherever the report puts it.
    result = next((line for line in reversed(report) if line.startswith(("Finished in ", "Not finished "))), "")
    if status != 0 or errors or not result.endswith("(%d ms)" % finish_ms):
        raise DescriptionError(description_path, ["%s: the lap planner's script finishes in %d ms, but %s says: %s"
                                                  % (script_path, finish_ms, SIM_NAME, " / ".join(errors + [result]))])
    return result


def make(description_path, data_dir, examples_dir, sim):
    """Makes the level that `description_path` describes; raises DescriptionError when it cannot.

    Without `sim` the level is neither checked nor driven by the simulator."""
    design = level_description.read(description_path)
    print("%s: level %d, %s" % (description_path, design.number, design.title))
    os.makedirs(data_dir, exist_ok=True)
    mask = level_images.write(data_dir, design)
    print("  wrote %s and %s" % level_images.paths(data_dir, design.number))
    _add_game_files(data_dir)
    with _game_folder(data_dir) as folder:
        if sim:
            _check(description_path, sim, folder, design.number)
            print("  %s --check %d: no problems found" % (SIM_NAME, design.number))
        try:
            lines, finish_ms = plan_script.plan(design, mask)
        except RuntimeError as error:
            raise DescriptionError(description_path, [str(error)]) from None
        os.makedirs(examples_dir, exist_ok=True)
        script_path = os.path.join(examples_dir, "level%02d.txt" % design.number)
        with open(script_path, "w", encoding="ascii") as out:
            out.write("\n".join(lines) + "\n")
        print("  wrote %s, which finishes in %s" % (script_path, car_model.clock_text(finish_ms)))
        if sim:
            print("  %s drives it: %s" % (SIM_NAME, _drive(description_path, sim, folder, design.number, script_path,
                                                          finish_ms)))
    return design, script_path


def main(argv):
    parser = argparse.ArgumentParser(
        prog=os.path.basename(argv[0]),
        description="Makes a level from its description file levelNN.toml: the picture and the mask, checked "
                    "with zambrello-sim --check, and a first driving script from the lap planner, driven in "
                    "zambrello-sim.",
        epilog="Exit status: 0 made, 1 the description cannot make a drivable level (a line per fault on "
               "stderr) or a file cannot be written, 2 a bad command line or no simulator.")
    parser.add_argument("description", metavar="DESCRIPTION.toml", help="the level's description, levelNN.toml")
    parser.add_argument("--data-dir", metavar="DIR", default="data",
                        help="where to write levelNNimage.jpg and levelNNmask.png (default: data)")
    parser.add_argument("--examples-dir", metavar="DIR", default="examples",
                        help="where to write the driving script levelNN.txt (default: examples)")
    parser.add_argument("--sim", metavar="PATH",
                        help="the zambrello-sim to check with (default: build/zambrello-sim of this tool's "
                             "repository, else zambrello-sim on PATH)")
    options = parser.parse_args(argv[1:])
    sim = find_sim(options.sim)
    if sim is None:
        parser.error("--sim %s: not an executable file" % options.sim if options.sim else
                     "cannot find zambrello-sim: build it (cmake --build build) or give --sim PATH")
    try:
        design, script_path = make(options.description, options.data_dir, options.examples_dir, sim)
    except DescriptionError as error:
        print(error, file=sys.stderr)
        return 1
    except OSError as error:
        print("%s: cannot write %s: %s" % (options.description, error.filename, error.strerror), file=sys.stderr)
        return 1
    if os.path.abspath(options.data_dir) == os.path.abspath("data"):
        print("Drive it: zambrello %d %s" % (design.number, script_path))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
