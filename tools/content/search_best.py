#!/usr/bin/python3
# search_best.py -- searches for a faster driving script for a level, with zambrello-sim as the judge
#
#     /usr/bin/python3 tools/content/search_best.py LEVEL [--rounds N] [--batch N] [--seed S]
#                      [--start FILE] [-j N] [--sim PATH] [--root DIR] [--write]
#
# Starts from the level's example script (examples/levelNN.txt, the planner's
# first solution) and climbs. A script is a list of commands, each at its run
# time. Every round makes a batch of candidates, each the best script so far
# with one to three random edits: a command moved earlier or later, a wait
# made longer or shorter (which moves every command after it), a group of
# commands such as a whole turn moved together, a command changed into
# another of its kind, dropped or added, or a pair added (a short brake, a
# turn split in two). The batch runs in one simulator call, and the fastest
# candidate is kept only when it finishes strictly sooner than the best so
# far. The seed fixes the random edits and the simulator is deterministic, so
# the same arguments always give the same script, on any machine; the budget
# is counted in rounds for that reason, not in seconds (1500 rounds take
# about a minute on a 10-second level, one run at a time). Only clean laps count:
# a candidate that touches a wall, even in the step that finishes, is dropped.
#
# With --write the result becomes tools/content/best/levelNN.txt, unless the
# script there is at least as fast already; tools/content/make_targets.py
# then sets the level's target times from it.

import argparse
import hashlib
import os
import random
import sys
import time

# Installed, the modules beside this file belong to the system: no caches of
# them are written there.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.realpath(__file__)))

from car_model import STEP_MS, clock_text, up_to_step  # noqa: E402
from sim_judge import DEFAULT_SIM, REPO_DIR, runs, runs_of_files  # noqa: E402

THROTTLE = ("forward", "release", "brake", "reverse")
STEERING = ("left", "straight", "right")
# How far an edit moves a command, in ms: mostly a step or two, now and
# then far enough to reach another plan.
SHIFTS_MS = (10, 10, 10, 20, 20, 30, 50, 100, 200)
# The edits and how often each is drawn.
EDIT_WEIGHTS = {"move_one": 3, "move_rest": 3, "move_group": 2, "change": 1, "drop": 1, "add": 1, "add_pair": 1}


def parse_script(text):
    """The script's commands as (run time in ms, keyword), in script order."""
    events = []
    scheduled_ms = 0
    for number, line in enumerate(text.splitlines(), start=1):
        words = line.split()
        if not words or line.startswith("#"):
            continue
        if words[0] == "wait" and len(words) > 1 and words[1].isdigit() and int(words[1]) > 0:
            scheduled_ms += int(words[1])
        elif words[0] in THROTTLE + STEERING:
            events.append((scheduled_ms, words[0]))
        else:
            raise ValueError("line %d: not a command this tool writes: %s" % (number, line))
    return events


def group(keyword):
    return THROTTLE if keyword in THROTTLE else STEERING


def canonical(events):
    """The same drive in the fewest commands, sorted by time, every time a whole step.

    A command runs in the first step whose time has reached its own, and the
    first step (10 ms) runs everything up to it, so times are rounded up to
    whole steps and the first step's are written as 0. Within a step only the
    last command of each kind counts, and a command that sets what is set
    already does nothing."""
    stepped = []
    for order, (time_ms, keyword) in enumerate(events):
        time_ms = max(0, up_to_step(time_ms))
        stepped.append((0 if time_ms <= STEP_MS else time_ms, order, keyword))
    stepped.sort()
    last_of_kind = {}
    for index, (time_ms, _, keyword) in enumerate(stepped):
        last_of_kind[(time_ms, group(keyword))] = index
    state = {THROTTLE: "release", STEERING: "straight"}
    kept = []
    for index, (time_ms, _, keyword) in enumerate(stepped):
        kind = group(keyword)
        if last_of_kind[(time_ms, kind)] != index or state[kind] == keyword:
            continue
        state[kind] = keyword
        kept.append((time_ms, keyword))
    return kept


def script_text(events, header=()):
    """The script: the header's comment lines, then each command after the wait that brings its time."""
    lines = list(header)
    scheduled_ms = 0
    for time_ms, keyword in events:
        if time_ms > scheduled_ms:
            lines.append("wait %d" % (time_ms - scheduled_ms))
            scheduled_ms = time_ms
        lines.append(keyword)
    return "\n".join(lines) + "\n"


def edited(events, rng, finish_ms):
    """`events` with one random edit."""
    events = list(events)
    edit = rng.choices(list(EDIT_WEIGHTS), weights=list(EDIT_WEIGHTS.values()))[0]
    shift_ms = rng.choice(SHIFTS_MS) * rng.choice((-1, 1))
    if edit in ("add", "add_pair") or not events:
        at_ms = rng.randrange(0, finish_ms + STEP_MS, STEP_MS)
        kind = rng.choice((THROTTLE, STEERING))
        events.append((at_ms, rng.choice(kind)))
        if edit == "add_pair":
            events.append((at_ms + abs(shift_ms), rng.choice(kind)))
        return events
    index = rng.randrange(len(events))
    time_ms, keyword = events[index]
    if edit == "change":
        events[index] = (time_ms, rng.choice([other for other in group(keyword) if other != keyword]))
    elif edit == "drop":
        del events[index]
    else:
        last = {"move_one": index, "move_rest": len(events) - 1,
                "move_group": min(len(events) - 1, index + rng.randint(1, 3))}[edit]
        # A shorter wait moves the commands after it no further back than the one before.
        if edit == "move_rest" and index > 0:
            shift_ms = max(shift_ms, events[index - 1][0] - time_ms)
        for moved in range(index, last + 1):
            events[moved] = (max(0, events[moved][0] + shift_ms), events[moved][1])
    return events


def search(sim, root, level, start_events, start_ms, rounds, batch, seed, jobs=1, log=sys.stderr):
    """The fastest script found from `start_events` (which finishes in start_ms) and its time."""
    rng = random.Random(seed)
    best, best_ms = canonical(start_events), start_ms
    seen = {hashlib.sha1(script_text(best).encode()).digest()}
    began = time.monotonic()
    stuck_rounds = 0
    for round_number in range(1, rounds + 1):
        stuck_rounds += 1
        candidates = []
        for _ in range(batch * 5):
            if len(candidates) == batch:
                break
            events = best
            # More edits at once the longer the search has been stuck.
            for _ in range(rng.choice((1, 1, 1, 2, 2, 3)) + rng.randint(0, min(3, stuck_rounds // 200))):
                events = canonical(edited(events, rng, best_ms))
            text = script_text(events)
            digest = hashlib.sha1(text.encode()).digest()
            if digest not in seen:
                seen.add(digest)
                candidates.append((events, text))
        # Only a run that beats the best can matter: stop the others there.
        # A wall stops the car dead, so it is never the quick way round; but
        # the step that finishes may touch one, and a clean lap is wanted.
        results = runs(sim, root, level, [text for _, text in candidates], max_time_ms=best_ms - STEP_MS,
                       jobs=jobs)
        finished = [(run.time_ms, index) for index, run in enumerate(results)
                    if run.time_ms is not None and run.wall_stops == 0]
        if finished and min(finished)[0] < best_ms:
            best_ms, index = min(finished)
            best = candidates[index][0]
            stuck_rounds = 0
            print("round %d (%.0f s): %d ms" % (round_number, time.monotonic() - began, best_ms), file=log)
    # Commands after the finishing step never run.
    return [event for event in best if event[0] <= best_ms], best_ms


def best_path(root, level):
    return os.path.join(root, "tools", "content", "best", "level%02d.txt" % level)


def search_level(sim, root, level, rounds=1500, batch=100, seed=1, start_path=None, jobs=1, write=False,
                 log=sys.stderr):
    """Searches from the level's start script; the script found as text, or
    None when the start does not finish. With `write`, it becomes the level's
    best script unless the one there is a clean lap at least as fast."""
    start_path = start_path or os.path.join(root, "examples", "level%02d.txt" % level)
    with open(start_path, encoding="ascii") as script:
        start_events = parse_script(script.read())
    [start] = runs_of_files(sim, root, level, [start_path], jobs=jobs)
    if start.time_ms is None:
        print("%s does not finish level %d" % (start_path, level), file=log)
        return None
    print("level %d: start %s, %d ms" % (level, start_path, start.time_ms), file=log)
    events, best_ms = search(sim, root, level, start_events, start.time_ms, rounds, batch, seed, jobs, log)
    header = [
        "# Level %d: the fastest script tools/content/search_best.py found from" % level,
        "# %s (seed %d, %d rounds of %d); it sets the level's gold time." % (
            os.path.relpath(start_path, root), seed, rounds, batch),
        "# Finishes in %s." % clock_text(best_ms),
    ]
    text = script_text(events, header)
    if not write:
        return text
    path = best_path(root, level)
    if os.path.exists(path):
        [stored] = runs_of_files(sim, root, level, [path], jobs=jobs)
        if stored.time_ms is not None and stored.wall_stops == 0 and stored.time_ms <= best_ms:
            print("level %d: kept %s (%d ms); found %d ms" % (level, path, stored.time_ms, best_ms), file=log)
            return text
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="ascii") as out:
        out.write(text)
    print("level %d: %d ms -> %s" % (level, best_ms, path), file=log)
    return text


def main(argv):
    parser = argparse.ArgumentParser(description="Search for a faster driving script for a level.")
    parser.add_argument("level", type=int, help="the level's number (data/levelNNimage.jpg, data/levelNNmask.png)")
    parser.add_argument("--rounds", type=int, default=1500, help="rounds of the search (default 1500)")
    parser.add_argument("--batch", type=int, default=100, help="candidates per round (default 100)")
    parser.add_argument("--seed", type=int, default=1, help="the random edits' seed (default 1)")
    parser.add_argument("--start", help="the script to start from (default examples/levelNN.txt)")
    parser.add_argument("-j", "--jobs", type=int, default=1, help="runs at a time (default 1)")
    parser.add_argument("--sim", default=DEFAULT_SIM, help="the zambrello-sim binary (default build/zambrello-sim)")
    parser.add_argument("--root", default=REPO_DIR,
                        help="the folder that holds data/, examples/ and tools/content/best/")
    parser.add_argument("--write", action="store_true", help="save the result as tools/content/best/levelNN.txt")
    options = parser.parse_args(argv[1:])
    text = search_level(options.sim, options.root, options.level, options.rounds, options.batch, options.seed,
                        options.start, options.jobs, options.write)
    if text is None:
        return 1
    if not options.write:
        sys.stdout.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
