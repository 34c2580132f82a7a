#!/usr/bin/python3
# make_targets.py -- sets every level's target times (bronze, silver, gold) in data/targets.json
#
#     /usr/bin/python3 tools/content/make_targets.py [--search] [--rounds N] [-j N] [--sim PATH] [--root DIR]
#
# The levels are those described in levels/levelNN.toml. A level's gold time
# is the finish time of its best script, tools/content/best/levelNN.txt, as
# zambrello-sim drives it; silver and bronze follow by one rule from gold and
# the finish time of the level's example, examples/levelNN.txt:
#
#     bronze = the example's time less a step of 10 ms: beat the example;
#     silver = halfway from gold to the example, rounded up to a whole step.
#
# So gold 5450 ms and an example of 7230 ms give silver 6340 ms and bronze
# 7220 ms. A percentage of gold would not do: the car turns one degree a step
# at full steering, whatever its speed, so on a level of many corners most of
# a lap is turning time that no script can shorten, every sound script
# finishes within a few per cent of gold, and the plain example would reach
# silver.
#
# A best script must be a clean lap (no wall touched) that beats the level's
# example, examples/levelNN.txt: the example is a first solution that a player
# can beat. With --search, every level whose best script is missing, does not
# finish cleanly or does not beat the example gets a new one from
# search_best.py (a fixed number of rounds from the example, so the same level
# always gives the same script) before the times are set; without it such a
# level is an error. Nothing is written unless every level has its times.
#
# Exit status: 0 written; 1 a level without a good best script (one line per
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
from levels import level_numbers  # noqa: E402
from search_best import best_path, search_level  # noqa: E402
from sim_judge import DEFAULT_SIM, REPO_DIR, SimError, runs_of_files  # noqa: E402

# Gold must beat the example by this much, so that the three targets lie a
# step apart at least.
LEAST_LEAD_MS = 4 * STEP_MS
RULE = ("gold: the finish time of tools/content/best/levelNN.txt; bronze: the finish time of examples/levelNN.txt "
        "less 10 ms; silver: halfway from gold to the example, rounded up to a whole 10 ms")


def target_times(gold_ms, example_ms):
    """{"bronze_ms", "silver_ms", "gold_ms"} by the rule above; gold must beat the example by LEAST_LEAD_MS."""
    silver_ms = gold_ms + up_to_step(-(-(example_ms - gold_ms) // 2))
    return {"bronze_ms": example_ms - STEP_MS, "silver_ms": silver_ms, "gold_ms": gold_ms}


def best_problem(sim, root, level, jobs):
    """What is wrong with the level's best script (None when nothing is), its
    time and the example's, in ms."""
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
    elif start.time_ms - best.time_ms < LEAST_LEAD_MS:
        problem = "%s (%d ms) does not beat %s (%d ms) by %d ms" % (
            os.path.relpath(path, root), best.time_ms, os.path.relpath(example, root), start.time_ms, LEAST_LEAD_MS)
    return problem, best.time_ms, start.time_ms


def reached(times, time_ms):
    """The best target a finish in time_ms reaches, or "none"."""
    for medal in ("gold", "silver", "bronze"):
        if time_ms is not None and time_ms <= times[medal + "_ms"]:
            return medal
    return "none"


def targets_text(golds, examples):
    """data/targets.json's text: the rule, then each level's times on a line, in level order."""
    entries = ['    "%d": %s' % (level, json.dumps(target_times(gold_ms, examples[level])))
               for level, gold_ms in sorted(golds.items())]
    return '{\n  "rule": %s,\n  "levels": {\n%s\n  }\n}\n' % (json.dumps(RULE), ",\n".join(entries))


def main(argv):
    parser = argparse.ArgumentParser(description="Set every level's target times from its best script.")
    parser.add_argument("--search", action="store_true",
                        help="search a new best script for each level that lacks a good one")
    parser.add_argument("--rounds", type=int, default=1500, help="rounds of each search (default 1500)")
    parser.add_argument("-j", "--jobs", type=int, default=1, help="runs at a time (default 1)")
    parser.add_argument("--sim", default=DEFAULT_SIM, help="the zambrello-sim binary (default build/zambrello-sim)")
    parser.add_argument("--root", default=REPO_DIR, help="the folder that holds levels/, data/ and examples/")
    options = parser.parse_args(argv[1:])
    if not os.access(options.sim, os.X_OK):
        parser.error("--sim %s: not an executable file; build it first" % options.sim)

    golds = {}
    examples = {}
    problems = []
    for level in level_numbers(options.root):
        try:
            problem, gold_ms, examples[level] = best_problem(options.sim, options.root, level, options.jobs)
            if problem and options.search:
                print("level %d: %s; searching" % (level, problem), file=sys.stderr)
                search_level(options.sim, options.root, level, rounds=options.rounds, jobs=options.jobs, write=True)
                problem, gold_ms, examples[level] = best_problem(options.sim, options.root, level, options.jobs)
        except (OSError, SimError) as error:
            problem = str(error).strip()
        if problem:
            problems.append("level %d: %s" % (level, problem))
        else:
            golds[level] = gold_ms
    if problems or not golds:
        for problem in problems or ["no level described in %s" % os.path.join(options.root, "levels")]:
            print(problem, file=sys.stderr)
        return 1
    path = os.path.join(options.root, "data", "targets.json")
    with open(path, "w", encoding="ascii") as out:
        out.write(targets_text(golds, examples))
    for level, gold_ms in sorted(golds.items()):
        times = target_times(gold_ms, examples[level])
        print("level %d: gold %d, silver %d, bronze %d ms; the example (%d ms) reaches %s" % (
            level, gold_ms, times["silver_ms"], times["bronze_ms"], examples[level], reached(times, examples[level])))
    print("wrote %s" % path)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
