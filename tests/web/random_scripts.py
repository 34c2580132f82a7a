# random_scripts.py -- random driving scripts for the differential test: turns, brakes, reverses, wall hits, long waits
#
# A script is a few to a few dozen commands. Most are the plain commands,
# steering and throttle mixed so that the car turns, circles, brakes to a
# stop, reverses and runs into walls (a forward held for seconds on any
# shipped level ends at a wall); the rest are waits, mostly short, some of
# several seconds and a few of minutes. Now and then a line the loader
# rejects, a comment, a blank line, trailing blanks, and CR LF or CR line
# ends, so that the loader's messages and line numbers are compared too.
# The same seed gives the same scripts.

import random

PLAIN_COMMANDS = ["forward"] * 4 + ["release", "reverse", "reverse", "brake", "brake",
                                    "left", "left", "right", "right", "straight", "straight"]
BAD_LINES = ["forwad", "wait", "wait 0", "wait -20", "wait 12x", "Forward", "turn left", "wait 99999999999",
             "brake now", "\tleft"]


def wait_ms(rng):
    """Mostly short, a steering turn or two of them; some seconds; a few minutes."""
    roll = rng.random()
    if roll < 0.55:
        return rng.randint(1, 1200)
    if roll < 0.8:
        return rng.choice([10, 90, 500, 900, 1000, 1520])
    if roll < 0.96:
        return rng.randint(1200, 20000)
    return rng.randint(20000, 300000)


def random_line(rng):
    roll = rng.random()
    if roll < 0.04:
        return rng.choice(BAD_LINES)
    if roll < 0.07:
        return "# a comment" if rng.random() < 0.5 else ""
    if roll < 0.45:
        return "wait %d" % wait_ms(rng)
    line = rng.choice(PLAIN_COMMANDS)
    return line + (" \t" if rng.random() < 0.05 else "")


def random_script(rng):
    """The text of one script."""
    line_end = rng.choice(["\n"] * 8 + ["\r\n", "\r"])
    lines = [random_line(rng) for _ in range(rng.randint(3, 40))]
    # Most runs set off at once; a script that waits first is in the mix too.
    if rng.random() < 0.8:
        lines.insert(0, "forward")
    return line_end.join(lines) + (line_end if rng.random() < 0.9 else "")


def random_scripts(count, seed):
    rng = random.Random(seed)
    return [random_script(rng) for _ in range(count)]
