# sim_differential.py -- the simulator built for node against the native one: the same output, byte for byte
#
# Usage: sim_differential.py BUILD_DIR WEB_BUILD_DIR SOURCE_DIR [RANDOM_SCRIPTS [SEED]]
# Runs BUILD_DIR/zambrello-sim and `node WEB_BUILD_DIR/zambrello-sim.js` with
# the same arguments in SOURCE_DIR (where data/ is) and compares, byte for
# byte, what each prints on stdout and stderr, its exit status and the trace
# it writes. The cases: every shipped level's example and best script (the
# report, --verbose with the trace, --json, --quiet), every level's --check,
# RANDOM_SCRIPTS (default 200) scripts from tests/web/random_scripts.py
# spread over the levels (--json or --verbose, each with the trace), every
# level's ranking of its scripts (as a table, or as JSON with -j 3, where the
# WebAssembly build starts no thread), every odd picture of the fuzz corpus
# as a level's mask or picture (--check), and bad command lines and files. The
# trace holds every step's position, heading and speed to 9 digits, so any
# difference in the arithmetic, the maths library or the mask's cells shows.
# The files each writes get the same mode; the examples' pictures (--picture)
# the same pixels, within what the two builds' JPEG decoders differ by.
# A program that dies by a signal also leaves a crash record in
# ZAMBRELLO_CRASH_DIR, as the end-to-end tests do. Exits 1 on any difference.

import concurrent.futures
import difflib
import os
import shutil
import signal
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.realpath(__file__)))
from random_scripts import random_scripts  # noqa: E402  (found through the path above)

LEVELS = range(1, 16)
TIMEOUT_S = 300


class Case:
    """One command line for both programs; `trace` adds --trace with a file of each one's own.

    A `quick` case runs node with V8's baseline compiler alone: the same
    WebAssembly, to the bit, without the optimising compile that costs a
    run of a second more than the run itself. The shipped scripts' reports
    and the bad command lines run as node runs by default, with both.
    """

    def __init__(self, name, args, trace=False, quick=False, folder=None, picture=False):
        self.name = name
        self.args = args
        self.trace = trace
        self.picture = picture  # adds --picture with a file of each one's own
        self.quick = quick
        self.folder = folder  # the working folder, where data/ is; the repository's when None


def shipped_cases():
    cases = []
    for level in LEVELS:
        for kind, folder in (("example", "examples"), ("best", "tools/content/best")):
            script = "%s/level%02d.txt" % (folder, level)
            name = "level %d %s" % (level, kind)
            cases += [Case(name, [str(level), script], picture=kind == "example"),
                      Case(name + " --verbose", [str(level), script, "--verbose"], trace=True, quick=True),
                      Case(name + " --json", [str(level), script, "--json"], quick=True),
                      Case(name + " --quiet", [str(level), script, "--quiet"], quick=True)]
        cases.append(Case("level %d --check" % level, ["--check", str(level)], quick=True))
    return cases


def random_cases(folder, count, seed):
    cases = []
    by_level = {level: [] for level in LEVELS}
    for number, text in enumerate(random_scripts(count, seed)):
        level = LEVELS[number % len(LEVELS)]
        path = os.path.join(folder, "random%03d.txt" % number)
        with open(path, "w", newline="") as script:
            script.write(text)
        by_level[level].append(path)
        mode = "--json" if number % 2 == 0 else "--verbose"
        cases.append(Case("random script %d on level %d %s" % (number, level, mode), [str(level), path, mode],
                          trace=True, quick=True))
    for level, paths in by_level.items():
        shipped = ["examples/level%02d.txt" % level, "tools/content/best/level%02d.txt" % level]
        ranked = [str(level)] + shipped + paths
        if level % 2:
            cases.append(Case("ranking on level %d" % level, ["--rank"] + ranked, quick=True))
        else:
            cases.append(Case("ranking on level %d --json -j 3" % level, ["--rank"] + ranked + ["--json", "-j", "3"],
                              quick=True))
    return cases


def picture_cases(source_dir, folder):
    """--check on level 1 with each odd picture of the fuzz corpus as its mask or its picture.

    The two builds decode pictures with different libraries (SDL_image with
    libpng and libjpeg, stb_image): the messages, and the mask's reading
    where the picture is accepted, must be the same.
    """
    cases = []
    for kind, corpus, target in (("mask", "mask", "level01mask.png"), ("picture", "jpeg", "level01image.jpg")):
        corpus_dir = os.path.join(source_dir, "fuzz", "corpus", corpus)
        for name in sorted(os.listdir(corpus_dir)):
            game = os.path.join(folder, "%s-%s" % (kind, name))
            os.makedirs(os.path.join(game, "data"))
            for shipped in ("level01image.jpg", "level01mask.png"):
                shutil.copy(os.path.join(source_dir, "data", shipped), os.path.join(game, "data", shipped))
            shutil.copy(os.path.join(corpus_dir, name), os.path.join(game, "data", target))
            cases.append(Case("%s %s" % (kind, name), ["--check", "1"], quick=True, folder=game))
    return cases


def error_cases(folder):
    return [Case("no arguments", []),
            Case("a bad --max-time", ["1", "examples/level01.txt", "--max-time", "ten"]),
            Case("no such script", ["1", os.path.join(folder, "missing.txt")]),
            Case("a folder for a script", ["1", folder]),
            Case("no such level", ["99", "examples/level01.txt"]),
            Case("a short --max-time", ["5", "examples/level05.txt", "--max-time", "3000"], trace=True),
            Case("--help", ["--help"])]


def run(program, args, source_dir, name):
    """Runs `program` with `args`, its argv[0] `name`."""
    finished = subprocess.run([name] + args, executable=program, cwd=source_dir, capture_output=True,
                              timeout=TIMEOUT_S)
    return finished.returncode, finished.stdout, finished.stderr


def note_crash(program, status):
    """A death by a signal: a crash record for tools/run_ctest.sh, as tests/e2e/lib_e2e.sh leaves one."""
    name = signal.Signals(-status).name if -status in signal.valid_signals() else "signal %d" % -status
    record = "%s: %s died by %s" % (os.environ.get("ZAMBRELLO_TEST_NAME", "web.sim_differential"), program, name)
    print("CRASH: " + record, file=sys.stderr)
    crash_dir = os.environ.get("ZAMBRELLO_CRASH_DIR")
    if crash_dir:
        handle, _ = tempfile.mkstemp(prefix="crash.", dir=crash_dir)
        with os.fdopen(handle, "w") as crash:
            crash.write(record + "\n")


def first_difference(what, native, web):
    """A few lines of unified diff, or the first differing byte of data that is not text."""
    try:
        lines = list(difflib.unified_diff(native.decode().splitlines(keepends=True),
                                          web.decode().splitlines(keepends=True), "native", "node", n=1))
        return "%s differs:\n%s" % (what, "".join(lines[:12]))
    except UnicodeDecodeError:
        at = next((i for i, (a, b) in enumerate(zip(native, web)) if a != b), min(len(native), len(web)))
        return "%s differs from byte %d on" % (what, at)


def differing_pixels(native_png, web_png):
    """How many pixels of the two pictures differ by more than the JPEG decoders do (4 of 255), or why not known."""
    if not os.path.exists(web_png):
        return "node wrote no picture"
    # ImageMagick's fuzz is a distance over the three channels: 2 % of 255
    # each is a little over the decoders' 4, far under a path's colour.
    measured = subprocess.run(["compare", "-metric", "AE", "-fuzz", "2%", native_png, web_png, "null:"],
                              capture_output=True, text=True)
    if measured.returncode > 1:
        return "the pictures cannot be compared: " + measured.stderr.strip()
    count = int(float(measured.stderr.split()[0]))
    return None if count == 0 else "the picture differs at %d pixels" % count


def compare(case, native_sim, web_sim, source_dir, folder, number):
    """None when both programs agree, else what differs."""
    results = []
    # The usage names the program as argv[0] gives it, and node gives the
    # script's path: the native program is started under that name too.
    node = shutil.which("node")
    node_args = ["--liftoff-only"] if case.quick else []
    for side, program, args in (("native", native_sim, []), ("node", node, node_args + [web_sim])):
        trace = os.path.join(folder, "%s-trace%03d.csv" % (side, number))
        picture = os.path.join(folder, "%s-picture%03d.png" % (side, number))
        outputs = ({"--trace": trace} if case.trace else {}) | ({"--picture": picture} if case.picture else {})
        args += case.args + [arg for option_and_path in outputs.items() for arg in option_and_path]
        status, out, err = run(program, args, case.folder or source_dir, web_sim if side == "native" else "node")
        if status < 0:
            note_crash(os.path.basename(program), status)
        modes = {option: oct(os.stat(path).st_mode) if os.path.exists(path) else None
                 for option, path in outputs.items()}
        traced = b""
        if case.trace and os.path.exists(trace):
            with open(trace, "rb") as trace_file:
                traced = trace_file.read()
            os.remove(trace)
        results.append((status, out, err, traced, modes, picture))
    (status, out, err, traced, modes, picture) = results[0]
    (web_status, web_out, web_err, web_traced, web_modes, web_picture) = results[1]
    problems = []
    if status != web_status:
        problems.append("exit status %d, node's %d" % (status, web_status))
    for what, native, web in (("stdout", out, web_out), ("stderr", err, web_err), ("the trace", traced, web_traced)):
        if native != web:
            problems.append(first_difference(what, native, web))
    if modes != web_modes:
        problems.append("the files' modes %s, node's %s" % (modes, web_modes))
    if case.picture:
        problems.append(differing_pixels(picture, web_picture))
        for path in (picture, web_picture):
            if os.path.exists(path):
                os.remove(path)
    return "\n".join(problem for problem in problems if problem) or None


def main():
    if len(sys.argv) not in (4, 5, 6):
        sys.exit("usage: sim_differential.py BUILD_DIR WEB_BUILD_DIR SOURCE_DIR [RANDOM_SCRIPTS [SEED]]")
    build_dir, web_build_dir, source_dir = (os.path.abspath(path) for path in sys.argv[1:4])
    count = int(sys.argv[4]) if len(sys.argv) > 4 else 200
    seed = int(sys.argv[5]) if len(sys.argv) > 5 else 20
    native_sim = os.path.join(build_dir, "zambrello-sim")
    web_sim = os.path.join(web_build_dir, "zambrello-sim.js")
    for program in (native_sim, web_sim):
        if not os.path.exists(program):
            sys.exit("no %s: build it first (tools/web.sh --build-only for the one for node)" % program)

    with tempfile.TemporaryDirectory(prefix="zambrello-differential.") as folder:
        cases = (shipped_cases() + random_cases(folder, count, seed) + picture_cases(source_dir, folder)
                 + error_cases(folder))
        workers = os.cpu_count() or 2
        with concurrent.futures.ThreadPoolExecutor(workers) as pool:
            outcomes = list(pool.map(lambda numbered: compare(numbered[1], native_sim, web_sim, source_dir, folder,
                                                              numbered[0]), enumerate(cases)))
    failed = [(case, problem) for case, problem in zip(cases, outcomes) if problem]
    for case, problem in failed:
        print("FAIL: %s (%s)\n%s" % (case.name, " ".join(case.args), problem))
    print("%d of %d cases the same from both programs" % (len(cases) - len(failed), len(cases)))
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
