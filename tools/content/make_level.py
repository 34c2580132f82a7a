#!/usr/bin/python3
# make_level.py -- makes a level from its description file: picture, mask, the simulator's check, a first script
#
#     tools/content/make_level.py DESCRIPTION.toml [--data-dir DIR] [--examples-dir DIR] [--sim PATH]
#
# Installed, it is the command zambrello-make-level (packaging/launcher.sh.in),
# which runs it in the player's folder with the installed simulator.
#
# Reads levelNN.toml (level_description.py: a message naming the file and the
# field for every fault), draws the level's picture and mask (level_images.py),
# has zambrello-sim --check look at the level, plans the example script with
# the lap planner (plan_script.py) and drives it in zambrello-sim, which must
# finish it in the planner's time to the step. All of that happens in a
# scratch folder; only when every step passed are data/levelNNimage.jpg,
# data/levelNNmask.png and examples/levelNN.txt put in place, so a refused
# description leaves the player's files as they were. The folders are data/
# and examples/ under the working folder unless the options say otherwise:
# the game reads data/ there, and finds its car and font there too (copied
# from the game's data/ when missing). The same description always gives the
# same files, byte for byte. Runs from any folder, also through a link: its
# modules are the files beside it.
#
# Exit status: 0 made; 1 the description cannot make a drivable level (one
# line per fault on stderr) or a file cannot be written; 2 a bad command line,
# no simulator or no DejaVu fonts.

import argparse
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
import font_strip  # noqa: E402
import level_checks  # noqa: E402
import level_description  # noqa: E402
import level_images  # noqa: E402
import plan_script  # noqa: E402
from level_description import DescriptionError  # noqa: E402
from levels import REPO_DIR  # noqa: E402
from sim_judge import DEFAULT_SIM, SIM_NAME  # noqa: E402

# What else the game loads from data/: a folder of one's own gets the game's.
GAME_FILES = ["vehicle.png", "font.png"]
# The fonts the level's picture and the game's text are drawn in.
FONT_FILES = sorted({level_images.LABEL_FONT, font_strip.FONT_FILE})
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


def _game_files(data_dir):
    """The car and the font that `data_dir` lacks, as (shipped path, name): a folder of one's own gets the game's."""
    shipped = [(os.path.join(REPO_DIR, "data", name), name) for name in GAME_FILES]
    return [(path, name) for path, name in shipped
            if not os.path.exists(os.path.join(data_dir, name)) and os.path.isfile(path)]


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
    status, report, errors = _run_sim(description_path, sim, folder, [str(number), script_path, "--quiet"])
    # The result line, wherever the report puts it.
    result = next((line for line in reversed(report) if line.startswith(("Finished in ", "Not finished "))), "")
    if status != 0 or errors or not result.endswith("(%d ms)" % finish_ms):
        raise DescriptionError(description_path, ["the lap planner's script finishes in %d ms, but %s says: %s"
                                                  % (finish_ms, SIM_NAME, " / ".join(errors + [result]))])
    return result


def _put_in_place(files):
    """Copies each (made file, destination) into place: all beside their destinations first, then each
    renamed over its destination, so that a failure leaves no destination half written."""
    staged = []
    try:
        for made, destination in files:
            os.makedirs(os.path.dirname(destination) or ".", exist_ok=True)
            # A name of its own: two makers may write into one folder at once.
            part = "%s.%d.part" % (destination, os.getpid())
            staged.append((part, destination))
            descriptor = os.open(part, os.O_WRONLY | os.O_CREAT | os.O_TRUNC | os.O_NOFOLLOW, 0o666)
            with open(descriptor, "wb") as out, open(made, "rb") as source:
                shutil.copyfileobj(source, out)
        for part, destination in staged:
            os.replace(part, destination)
    finally:
        for part, _ in staged:
            if os.path.lexists(part):
                os.remove(part)


def make(description_path, data_dir, examples_dir, sim):
    """Makes the level that `description_path` describes; raises DescriptionError when it cannot.

    Every file is made in a scratch folder, checked and driven there, and copied
    into `data_dir` and `examples_dir` only when every step passed: a refused
    level leaves the player's files as they were. Without `sim` the level is
    neither checked nor driven by the simulator."""
    design = level_description.read(description_path)
    print("%s: level %d, %s" % (description_path, design.number, design.title))
    for note in level_checks.text_notes(design):
        print("  note: " + note)
    script_name = "level%02d.txt" % design.number
    with tempfile.TemporaryDirectory(prefix="make_level.") as folder:
        made_data = os.path.join(folder, "data")
        os.mkdir(made_data)
        mask = level_images.write(made_data, design)
        if sim:
            _check(description_path, sim, folder, design.number)
            print("  %s --check %d: no problems found" % (SIM_NAME, design.number))
        try:
            lines, finish_ms = plan_script.plan(design, mask)
        except RuntimeError as error:
            raise DescriptionError(description_path, [str(error)]) from None
        made_script = os.path.join(folder, script_name)
        with open(made_script, "w", encoding="ascii") as out:
            out.write("\n".join(lines) + "\n")
        if sim:
            result = _drive(description_path, sim, folder, design.number, made_script, finish_ms)
            print("  %s drives it: %s" % (SIM_NAME, result))
        picture_path, mask_path = level_images.paths(data_dir, design.number)
        script_path = os.path.join(examples_dir, script_name)
        game_files = _game_files(data_dir)
        made_picture, made_mask = level_images.paths(made_data, design.number)
        _put_in_place([(made_picture, picture_path), (made_mask, mask_path), (made_script, script_path)]
                      + [(shipped, os.path.join(data_dir, name)) for shipped, name in game_files])
    print("  wrote %s and %s" % (picture_path, mask_path))
    for _, name in game_files:
        print("  copied the game's %s into %s" % (name, data_dir))
    print("  wrote %s, which finishes in %s" % (script_path, car_model.clock_text(finish_ms)))
    return design, script_path


def main(argv):
    parser = argparse.ArgumentParser(
        prog=os.path.basename(argv[0]),
        description="Makes a level from its description file levelNN.toml: the picture and the mask, checked "
                    "with zambrello-sim --check, and a first driving script from the lap planner, driven in "
                    "zambrello-sim.",
        epilog="Exit status: 0 made, 1 the description cannot make a drivable level (a line per fault on "
               "stderr) or a file cannot be written, 2 a bad command line, no simulator or no DejaVu fonts.")
    parser.add_argument("description", metavar="DESCRIPTION.toml", help="the level's description, levelNN.toml")
    parser.add_argument("--data-dir", metavar="DIR", default="data",
                        help="where to write levelNNimage.jpg and levelNNmask.png (default: data)")
    parser.add_argument("--examples-dir", metavar="DIR", default="examples",
                        help="where to write the driving script levelNN.txt (default: examples)")
    parser.add_argument("--sim", metavar="PATH",
                        help="the zambrello-sim to check with (default: the installed one for "
                             "zambrello-make-level; build/zambrello-sim of this tool's repository, else "
                             "zambrello-sim on PATH for make_level.py)")
    options = parser.parse_args(argv[1:])
    missing = [path for path in FONT_FILES if not os.path.isfile(path)]
    if missing:
        parser.error("no %s: install the DejaVu fonts, Debian's package fonts-dejavu-core" % " and no ".join(missing))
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
