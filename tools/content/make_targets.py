#!/usr/bin/python3
# make_targets.py -- sets every level's four target times (bronze, silver, gold, record) in data/targets.json
#
#     /usr/bin/python3 tools/content/make_targets.py [--search [LEVEL ...]] [-j N] [--search-program PATH]
#                                                   [--sim PATH] [--root DIR]
#
# The levels are those described in levels/levelNN.toml. A level's record is
# the finish time of its best lap, tools/content/best/levelNN.txt, as
# zambrello-sim drives it: the fastest clean lap (no wall touched) that the
# lap search found (lap_search.py). The other three follow from the record and
# from the finish time of the level's example, examples/levelNN.txt, by one
# rule:
#
#     gold   = the record plus GOLD_PERCENT, rounded up to a whole step of 10 ms:
#              close enough to the record to take a strong player real work;
#     bronze = the example's time less a step: beat the example;
#     silver = halfway from gold to the example, rounded up to a whole step:
#              a good clean lap.
#
# So a record of 7000 ms and an example of 9350 ms give gold 7180, silver
# 8270 and bronze 9340 ms. The examples reach no target.
#
# With --search, the levels named (every level when none is) are searched
# again first, and a lap faster than the stored one, or one where none is
# stored or the stored one is no clean lap, replaces it. Without it, a level
# whose best lap is missing, does not finish cleanly or leaves no room for
# the rule is an error. Nothing is written unless every level has its times.
#
# Exit status: 0 written; 1 a level without a good best lap (one line per
# level on stderr); 2 a bad command line.

import argparse
import json
import os
import sys

# Installed, the modules beside this file belong to the system: no caches of
# them are written there.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.realpath(__file__)))

from car_model import STEP_MS, up_to_step  # noqa: E402
from lap_search import DEFAULT_SEARCH, SearchError, best_path, search_level  # noqa: E402
from level_description import DescriptionError  # noqa: E402
from levels import level_numbers  # noqa: E402
from sim_judge import DEFAULT_SIM, REPO_DIR, SimError, runs_of_files  # noqa: E402

GOLD_PERCENT = 2.5
MEDALS = ("bronze", "silver", "gold")
RULE = ("record: the finish time of tools/content/best/levelNN.txt, the fastest clean lap the lap search found; "
        "gold: the record plus %g %%, rounded up to a whole 10 ms; bronze: the finish time of examples/levelNN.txt "
        "less 10 ms; silver: halfway from gold to the example, rounded up to a whole 10 ms" % GOLD_PERCENT)


def target_times(record_ms, example_ms):
    """{"bronze_ms", "silver_ms", "gold_ms", "record_ms"} by the rule above."""
    gold_ms = up_to_step(-(-record_ms * (1000 + int(GOLD_PERCENT * 10)) // 1000))
    silver_ms = gold_ms + up_to_step(-(-(example_ms - gold_ms) // 2))
    return {"bronze_ms": example_ms - STEP_MS, "silver_ms": silver_ms, "gold_ms": gold_ms, "record_ms": record_ms}


def rule_problem(times):
    """What keeps the times from falling from bronze to silver to gold to the record, or None."""
    order = [times[medal + "_ms"] for medal in MEDALS] + [times["record_ms"]]
    if all(slower > faster for slower, faster in zip(order, order[1:])) and order[-1] > 0:
        return None
    return "bronze %d, silver %d, gold %d and record %d ms do not fall in that order" % tuple(order)


def best_problem(sim, root, level, jobs):
    """What is wrong with the level's best lap (None when nothing is), its time and the example's, in ms."""
    example = os.path.join(root, "examples", "level%02d.txt" % level)
    path = best_path(root, level)
    if not os.path.exists(path):
        return "no %s" % os.path.relpath(path, root), None, None
    best, start = runs_of_files(sim, root, level, [path, example], jobs=jobs)
    problem = None
    if best.time_ms is None:
        problem = "%s does not finish" % os.path.relpath(path, root)
    elif best.wall_stops:
        problem = "%s touches a wall" % os.path.relpath(path, root)
    elif start.time_ms is None:
        problem = "%s does not finish" % os.path.relpath(example, root)
    else:
        problem = rule_problem(target_times(best.time_ms, start.time_ms))
    return problem, best.time_ms, start.time_ms


def reached(times, time_ms):
    """The best target a finish in time_ms reaches, or "none"."""
    for medal in ("record",) + MEDALS[::-1]:
        if time_ms is not None and time_ms <= times[medal + "_ms"]:
            return medal
    return "none"


def targets_text(records, examples):
    """data/targets.json's text: the rule, then each level's times on a line, in level order."""
    entries = ['    "%d": %s' % (level, json.dumps(target_times(record_ms, examples[level])))
               for level, record_ms in sorted(records.items())]
    return '{\n  "rule": %s,\n  "levels": {\n%s\n  }\n}\n' % (json.dumps(RULE), ",\n".join(entries))


def main(argv):
    parser = argparse.ArgumentParser(description="Set every level's target times from its best lap.")
    parser.add_argument("--search", nargs="*", type=int, metavar="LEVEL",
                        help="search the levels named (every level when none is) again first")
    parser.add_argument("-j", "--jobs", type=int, default=os.cpu_count() or 1,
                        help="threads of the search and runs of the simulator at a time (default: the processors)")
    parser.add_argument("--search-program", default=DEFAULT_SEARCH,
                        help="the zambrello-search binary (default build/zambrello-search)")
    parser.add_argument("--sim", default=DEFAULT_SIM, help="the zambrello-sim binary (default build/zambrello-sim)")
    parser.add_argument("--root", default=REPO_DIR, help="the folder that holds levels/, data/ and examples/")
    options = parser.parse_args(argv[1:])
    if not os.access(options.sim, os.X_OK):
        parser.error("--sim %s: not an executable file; build it first" % options.sim)
    levels = level_numbers(options.root)
    searched = [] if options.search is None else options.search or levels
    if searched and not os.access(options.search_program, os.X_OK):
        parser.error("--search-program %s: not an executable file; build it first" % options.search_program)
    unknown = sorted(set(searched) - set(levels))
    if unknown:
        parser.error("--search: no levels/levelNN.toml for level %s" % ", ".join(map(str, unknown)))

    records = {}
    examples = {}
    problems = []
    for level in levels:
        try:
            if level in searched:
                search_level(options.search_program, options.sim, options.root, level, options.jobs, write=True)
            problem, records[level], examples[level] = best_problem(options.sim, options.root, level, options.jobs)
        except (OSError, SimError, SearchError, DescriptionError) as error:
            problem = str(error).strip()
        if problem:
            problems.append("level %d: %s" % (level, problem))
    if problems or not records:
        for problem in problems or ["no level described in %s" % os.path.join(options.root, "levels")]:
            print(problem, file=sys.stderr)
        return 1
    path = os.path.join(options.root, "data", "targets.json")
    with open(path, "w", encoding="ascii") as out:
        out.write(targets_text(records, examples))
    for level, record_ms in sorted(records.items()):
        times = target_times(record_ms, examples[level])
        print("level %d: record %d, gold %d, silver %d, bronze %d ms; the example (%d ms) reaches %s" % (
            level, record_ms, times["gold_ms"], times["silver_ms"], times["bronze_ms"], examples[level],
            reached(times, examples[level])))
    print("wrote %s" % path)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
