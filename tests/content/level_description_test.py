#!/usr/bin/python3
# level_description_test.py -- make_level.py: a message for every bad description, and a good one made whole
#
# Usage: /usr/bin/python3 level_description_test.py BUILD_DIR SOURCE_DIR
# The table of bad descriptions runs the command's own main() in this process
# (a process each would cost a second of start-up per row) and checks its
# exit status, its exact messages and that the folders it would write stay as
# they were. Each row changes a small oval, or gives a whole description of
# its own. The good oval and the stand-in simulators run the real command as a
# process.

import contextlib
import io
import math
import os
import random
import shutil
import subprocess
import sys
import tempfile
import tomllib
import unittest

BUILD_DIR, SOURCE_DIR = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
COMMAND = os.path.join(SOURCE_DIR, "tools", "content", "make_level.py")
SIM = os.path.join(BUILD_DIR, "zambrello-sim")
sys.path.insert(0, os.path.dirname(COMMAND))

import level_description  # noqa: E402
import make_level  # noqa: E402
import track_geometry  # noqa: E402

OVAL = """\
name = "Test oval"
width = 100
corners = [
    { x = 100, y = 100, radius = 80 },
    { x = 700, y = 100, radius = 80 },
    { x = 700, y = 500, radius = 80 },
    { x = 100, y = 500, radius = 80 },
]
start = { x = 300, y = 100 }
goal = { x = 360, y = 100 }
checkpoints = [
    { x = 400, y = 500 },
]
"""

# A loop with a tongue that reaches up towards the top straight; TONGUE_Y is
# the tongue's top.
TONGUE = """\
name = "Tongue"
width = 80
corners = [
    { x = 100, y = 100, radius = 60 },
    { x = 700, y = 100, radius = 60 },
    { x = 700, y = 500, radius = 60 },
    { x = 500, y = 500, radius = 60 },
    { x = 500, y = TONGUE_Y, radius = 60 },
    { x = 300, y = TONGUE_Y, radius = 60 },
    { x = 300, y = 500, radius = 60 },
    { x = 100, y = 500, radius = 60 },
]
start = { x = 300, y = 100 }
goal = { x = 360, y = 100 }
checkpoints = [
    { x = 700, y = 300 },
]
"""


# Two diagonals that cross in the middle of the window.
FIGURE_EIGHT = """\
name = "Figure eight"
width = 80
corners = [
    { x = 100, y = 100, radius = 60 },
    { x = 700, y = 500, radius = 60 },
    { x = 700, y = 100, radius = 60 },
    { x = 100, y = 500, radius = 60 },
]
start = { x = 700, y = 350 }
goal = { x = 700, y = 290 }
checkpoints = [
    { x = 100, y = 300 },
]
"""


# The window's border as the outer wall: the track may come closer to it.
EDGE_WALL = ("width = 100", "width = 100\nedge_wall = true")


def oval(*changes):
    """OVAL with each (old, new) replaced; every old text must be there."""
    text = OVAL
    for old, new in changes:
        assert old in text, old
        text = text.replace(old, new)
    return text


# (what the row shows, file name, description text or bytes, the messages after "FILE: ").
BAD = [
    # The file.
    ("a value that is no TOML", "level07.toml", oval(("width = 100", "width = 100 px")),
     [":2:13: not valid TOML: expected newline or end of document after a statement"]),
    ("a string left open", "level07.toml", oval(('"Test oval"', '"Test oval')),
     [":1:18: not valid TOML: illegal character '\\n'"]),
    ("a field given twice", "level07.toml", oval(("width = 100", "width = 100\nwidth = 90")),
     [":3:11: not valid TOML: cannot overwrite a value (a field given twice?)"]),
    ("bytes that are not UTF-8", "level07.toml", oval().encode().replace(b"Test", b"T\xe9st"),
     [":1: not UTF-8 text: byte 0xe9"]),
    ("no number in the file name", "oval.toml", oval(),
     [": the file name must be levelNN.toml, NN the level's number as the game's files spell it (level07.toml "
      "makes data/level07image.jpg and data/level07mask.png)"]),
    ("a number spelt otherwise than the game's files", "level7.toml", oval(),
     [": the file name must be levelNN.toml, NN the level's number as the game's files spell it (level07.toml "
      "makes data/level07image.jpg and data/level07mask.png)"]),
    ("a number spelt with a leading zero too many", "level099.toml", oval(),
     [": the file name must be levelNN.toml, NN the level's number as the game's files spell it (level07.toml "
      "makes data/level07image.jpg and data/level07mask.png)"]),
    # Levels 1 to 99 (level01.toml and level99.toml are made in AcceptedEdges).
    ("level 0", "level00.toml", oval(), [": levels are numbered 1 to 99: name the file level01.toml to level99.toml"]),
    ("level 100", "level100.toml", oval(),
     [": levels are numbered 1 to 99: name the file level01.toml to level99.toml"]),
    ("a number past any integer type", "level99999999999.toml", oval(),
     [": levels are numbered 1 to 99: name the file level01.toml to level99.toml"]),
    ("a number too long for Python to read", "level%s.toml" % ("9" * 240), oval(),
     [": levels are numbered 1 to 99: name the file level01.toml to level99.toml"]),
    ("a number of more digits than Python reads", "level07.toml", oval(("width = 100", "width = " + "1" * 4301)),
     [":2:9: a number of more than 4300 digits: no field takes one that long"]),
    ("arrays nested a thousand deep", "level07.toml",
     oval(("checkpoints =", "trees = %s%s\ncheckpoints =" % ("[" * 1000, "]" * 1000))),
     [": arrays or tables nested too deeply for this reader: no field of a level description nests more than two "
      "deep"]),
    ("tables nested a thousand deep", "level07.toml",
     oval(("width = 100", "width = %s1%s" % ("{ a = " * 1000, " }" * 1000))),
     [": arrays or tables nested too deeply for this reader: no field of a level description nests more than two "
      "deep"]),
    # The fields.
    ("every required field missing", "level07.toml", "",
     [": name: missing: the level's name, for the example script's first line",
      ": width: missing: the track's width in px, kerb to kerb",
      ": corners: missing: the corner points in driving order, each { x = ..., y = ..., radius = ... }",
      ": start: missing: where the car starts, { x = ..., y = ... } on the centre line",
      ": goal: missing: where the finish line crosses the track, { x = ..., y = ... }"]),
    ("wrong types", "level07.toml",
     oval(('"Test oval"', "3"), ("100\n", '"100"\n'), ("start = { x = 300, y = 100 }", "start = [300, 100]"),
          ("goal = {", "edge_wall = 1\ntrees = 2.5\ngoal = {")),
     [": name: expected text in quotes, found the number 3",
      ": width: expected a number, found text \"100\"",
      ": start: expected a table such as { x = ..., y = ... }, found an array",
      ": edge_wall: expected true or false, found the number 1",
      ": trees: expected a whole number, found the number 2.5"]),
    ("corners as arrays of numbers", "level07.toml",
     oval(("{ x = 100, y = 100, radius = 80 }", "[100, 100, 80]")),
     [": corners[1]: expected a table such as { x = ..., y = ..., radius = ... }, found an array"]),
    ("one checkpoint as a table, not an array", "level07.toml",
     oval(("[\n    { x = 400, y = 500 },\n]", "{ x = 400, y = 500 }")),
     [": checkpoints: expected an array of tables [ { x = ..., y = ... }, ... ], found a table"]),
    ("out of range", "level07.toml",
     oval(("x = 700, y = 100", "x = 900, y = -1"),
          ("radius = 80 },\n    { x = 700, y = 500", "radius = 0 },\n    { x = 700, y = 500"),
          ("goal = {", "seed = -1\ntrees = 101\ngoal = {")),
     [": corners[2].x: 900 is out of range: 0 to 799 px",
      ": corners[2].y: -1 is out of range: 0 to 599 px",
      ": corners[2].radius: 0 is out of range: 1 to 2000 px",
      ": trees: 101 is out of range: 0 to 100",
      ": seed: -1 is out of range: 0 to 999999"]),
    ("true as a number of trees", "level07.toml", oval(("checkpoints =", "trees = true\ncheckpoints =")),
     [": trees: expected a whole number, found true"]),
    ("numbers too long to show, in hexadecimal, which Python reads at any length", "level07.toml",
     oval(("width = 100", "width = 0x" + "f" * 5000), ("x = 100, y = 100", "x = 100, y = 1%s" % ("0" * 15))),
     [": width: a number of 6021 digits is out of range: 64 to 200 px",
      ": corners[1].y: a number of 16 digits is out of range: 0 to 599 px"]),
    ("control characters in text and keys, escaped on the message's one line", "level07.toml",
     oval(("width = 100", 'width = "1\\n0\\u001b[0"\n"a\\tb" = 1')),
     [': width: expected a number, found text "1\\n0\\u001b[0"',
      ': "a\\tb": unknown field (the fields are name, width, corners, start, goal, checkpoints, edge_wall, trees, '
      'seed)']),
    ("a track too narrow for the car", "level07.toml", oval(("width = 100", "width = 48")),
     [": width: 48 is too narrow for the car: its probe circle is 48 px across and needs room to steer; make it "
      "at least 64 px"]),
    ("not a number", "level07.toml", oval(("width = 100", "width = nan")),
     [": width: nan is out of range: 64 to 200 px"]),
    ("unknown fields, with the likely one", "level07.toml",
     oval(("checkpoints =", "checkpoint = 1\ncolour = \"red\"\ncheckpoints ="),
          ("{ x = 100, y = 100, radius = 80 }", "{ x = 100, y = 100, radius = 80, r = 80 }"),
          ("{ x = 700, y = 500, radius = 80 }", "{ x = 700, y = 500, raduis = 80 }")),
     [": corners[1].r: unknown field (a corner has x, y and radius)",
      ": corners[3].radius: missing: the radius in px of the arc that rounds the corner off",
      ": corners[3].raduis: unknown field; did you mean \"radius\"?",
      ": checkpoint: unknown field; did you mean \"checkpoints\"?",
      ": colour: unknown field (the fields are name, width, corners, start, goal, checkpoints, edge_wall, trees, "
      "seed)"]),
    ("four checkpoints", "level07.toml",
     oval(("    { x = 400, y = 500 },\n", "    { x = 400, y = 500 },\n" * 4)),
     [": checkpoints: 4 given: the game has at most 3 checkpoints (green, cyan and yellow)"]),
    ("two corners", "level07.toml",
     oval(("    { x = 700, y = 500, radius = 80 },\n    { x = 100, y = 500, radius = 80 },\n", "")),
     [": corners: 2 given: a track has 3 to 40 corners"]),
    ("a name the example script cannot hold", "level07.toml", oval(("Test oval", "Test \u00f6val")),
     [": name: '\u00f6' is not a printable ASCII character; the name goes into the example script, which is "
      "plain ASCII"]),
    # The corners.
    ("a radius too large for the sides next to the corner", "level07.toml",
     oval(("x = 700, y = 500, radius = 80", "x = 700, y = 500, radius = 350")),
     [": corners[3].radius: 350 is too large: its arc needs 350 px of each side next to the corner, but those "
      "sides are 400 and 600 px long and corners[2] and corners[4] take 80 and 80 px of them; at most 320 fits"]),
    ("two arcs that need more than their side, and the larger one named", "level07.toml",
     oval(("x = 700, y = 100, radius = 80", "x = 700, y = 100, radius = 200"),
          ("x = 700, y = 500, radius = 80", "x = 700, y = 500, radius = 220")),
     [": corners[3].radius: 220 is too large: its arc needs 220 px of each side next to the corner, but those "
      "sides are 400 and 600 px long and corners[2] and corners[4] take 200 and 80 px of them; at most 200 fits"]),
    ("a corner too tight for the width", "level07.toml",
     oval(("x = 700, y = 100, radius = 80", "x = 700, y = 100, radius = 50")),
     [": corners[2].radius: 50 is too tight for a track 100 px wide: the inside of the corner would fold over "
      "itself; make it at least 60 px (half the width plus 10)"]),
    ("two corners at one place", "level07.toml",
     oval(("{ x = 700, y = 500, radius = 80 }", "{ x = 700, y = 100, radius = 80 }")),
     [": corners[3]: at the same place as corners[2]"]),
    ("a corner that does not turn", "level07.toml",
     oval(("    { x = 700, y = 100, radius = 80 },\n",
           "    { x = 400, y = 100, radius = 80 },\n    { x = 700, y = 100, radius = 80 },\n")),
     [": corners[2]: the track runs straight on through this corner (it turns 0.0 degrees): leave the point out"]),
    ("corners that turn back", "level07.toml",
     oval(("{ x = 700, y = 500, radius = 80 }", "{ x = 110, y = 150, radius = 80 }")),
     [": corners[2]: the track turns 175 degrees here, nearly back on itself: make it two corners of at most 150 "
      "degrees each",
      ": corners[4]: the track turns 178 degrees here, nearly back on itself: make it two corners of at most 150 "
      "degrees each"]),
    # The track.
    ("off the window's edge", "level07.toml",
     oval(("x = 100, y = 100", "x = 30, y = 100"), ("x = 100, y = 500", "x = 30, y = 500")),
     [": corners: the track's edge comes 20 px past the window's edge between corners[4] and corners[1], at "
      "(30, 420): keep it at least 8 px inside, or set edge_wall = true to make the window's border the wall "
      "there"]),
    ("along the edge wall, too close for the car", "level07.toml",
     oval(("x = 100, y = 100", "x = 30, y = 100"), ("x = 100, y = 500", "x = 30, y = 500"),
          ("width = 100", "width = 100\nedge_wall = true")),
     [": corners: the centre line comes within 30 px of the window's edge between corners[4] and corners[1], at "
      "(30, 420): the car's 24 px probe circle would touch the 8 px barrier along the border; keep it at least "
      "36 px inside"]),
    ("a thin wall between two parts of the track", "level07.toml", TONGUE.replace("TONGUE_Y", "190"),
     [": corners: the track runs into itself: its centre line passes (393, 100) between corners[1] and "
      "corners[2] and (395, 190) between corners[5] and corners[6], only 90 px apart, so with a width of 80 px "
      "only 10 px of wall is left between them; keep the parts at least 100 px apart (the width plus 20 px of "
      "wall)"]),
    ("a track that crosses itself", "level07.toml", FIGURE_EIGHT,
     [": corners: the track runs into itself: its centre line passes (402, 301) between corners[1] and corners[2] "
      "and (402, 299) between corners[3] and corners[4], only 2 px apart, so with a width of 80 px the two parts "
      "overlap; keep the parts at least 100 px apart (the width plus 20 px of wall)"]),
    # The marks.
    ("a start too near a wall", "level07.toml", oval(("start = { x = 300, y = 100 }", "start = { x = 300, y = 70 }")),
     [": start: (300, 70) is 30 px from the centre line: a car there would touch the wall, since the track's "
      "edge is 50 px from the line and the car's probe circle reaches 24 px; the car starts on the centre line, "
      "so give a point on it or within 26 px of it"]),
    ("a start one pixel further from the line than allowed", "level07.toml",
     oval(("start = { x = 300, y = 100 }", "start = { x = 300, y = 73 }")),
     [": start: (300, 73) is 27 px from the centre line: a car there would touch the wall, since the track's "
      "edge is 50 px from the line and the car's probe circle reaches 24 px; the car starts on the centre line, "
      "so give a point on it or within 26 px of it"]),
    ("a start in a corner", "level07.toml", oval(("start = { x = 300, y = 100 }", "start = { x = 640, y = 110 }")),
     [": start: (640, 110) is in corners[2]: the start needs 30 px of straight before and after it, for the "
      "heading marker 20 px behind the car and the starting box, so that the car faces along the track"]),
    ("a start just after a corner", "level07.toml",
     oval(("start = { x = 300, y = 100 }", "start = { x = 190, y = 100 }")),
     [": start: (190, 100) is only 10 px after corners[1]: the start needs 30 px of straight before and after it, "
      "for the heading marker 20 px behind the car and the starting box, so that the car faces along the track"]),
    ("a goal off the track", "level07.toml", oval(("goal = { x = 360, y = 100 }", "goal = { x = 360, y = 300 }")),
     [": goal: (360, 300) is off the track: it is 200 px from the centre line, whose nearest point is (360, 100), "
      "and the track is 100 px wide"]),
    ("a goal the car touches at the start", "level07.toml",
     oval(("goal = { x = 360, y = 100 }", "goal = { x = 270, y = 100 }")),
     [": goal: its band is 30 px from the start along the centre line: the car's probe circle would touch it as "
      "the race starts; keep bands at least 40 px from the start"]),
    ("bands that overlap", "level07.toml",
     oval(("{ x = 400, y = 500 },", "{ x = 400, y = 500 },\n    { x = 390, y = 500 },")),
     [": checkpoints[2]: its band is 10 px from the band of checkpoints[1] along the centre line: bands are 12 px "
      "thick; keep them at least 24 px apart"]),
    ("checkpoints out of order", "level07.toml",
     oval(("{ x = 400, y = 500 },", "{ x = 400, y = 500 },\n    { x = 700, y = 300 },")),
     [": checkpoints[2]: the car meets it before checkpoints[1] on its way from the start (after 566 and 1031 px): "
      "checkpoints count only in order, so it would have to drive another lap; swap them, or move one"]),
    # The race display's text.
    ("a track that runs under the level text", "level07.toml",
     oval(EDGE_WALL, ("{ x = 100, y = 100", "{ x = 100, y = 45"), ("{ x = 700, y = 100", "{ x = 700, y = 45"),
          ("start = { x = 300, y = 100 }", "start = { x = 300, y = 45 }"),
          ("goal = { x = 360, y = 100 }", "goal = { x = 360, y = 45 }")),
     [": corners: the car would drive under the race display's level text, in the top-right corner: its letters "
      "reach (609, 41), 4 px from the centre line between corners[1] and corners[2], and the car's centre passes "
      "up to 26 px from the line (half the width less its 24 px probe circle); keep the track away from the text, "
      "so that no more than its edges lie under it"]),
    ("a corner under the clock", "level07.toml",
     oval(EDGE_WALL, ("{ x = 700, y = 500, radius = 80 }", "{ x = 760, y = 560, radius = 70 }")),
     [": corners: the car would drive under the race display's clock, in the bottom-right corner: its letters "
      "reach (698, 569), 19 px from the centre line in corners[3], and the car's centre passes up to 26 px from "
      "the line (half the width less its 24 px probe circle); keep the track away from the text, so that no more "
      "than its edges lie under it"]),
    ("a start on a slanting straight", "level07.toml",
     oval(("x = 700, y = 100", "x = 700, y = 120"), ("start = { x = 300, y = 100 }", "start = { x = 300, y = 107 }"),
          ("goal = { x = 360, y = 100 }", "goal = { x = 360, y = 109 }")),
     [": start: the car would face 2.9 degrees at (300, 107), but the track runs at 1.9 degrees there: the game "
      "takes the start heading from the start pixel and the marker pixel 20 px behind it, which on a slanting "
      "straight can be more than 0.5 degrees off; put the start on a straight that runs across, up and down, or "
      "at 45 degrees"]),
]

# Levels drawn and checked that the lap planner cannot drive: a sweeping
# corner that needs more speed than the car has by then, and a kink of a few
# degrees. Each is early in the lap, where the planner gives up soonest. Like
# every refused level, they leave the folders as they were.
UNDRIVABLE = [
    ("a sweeping corner too soon after the start", "level07.toml",
     oval(("x = 700, y = 100, radius = 80", "x = 700, y = 100, radius = 250")),
     [": corners[2]: the lap planner finds no way round this corner (90 degrees right, radius 250 px, the lap's "
      "corner 1): it drives every corner at full steering, on a circle of radius speed x 57.3 px, so this one "
      "wants about 4.4 px per step, reached by braking or speeding up before it; no speed it tried keeps the "
      "car's probe circle 4 px clear of the walls. Give the corner more room before it, a radius nearer those of "
      "the corners around it, or a wider track"]),
    ("a corner wider than the car's widest circle", "level07.toml",
     oval(("    { x = 700, y = 500, radius = 80 },\n",
           "    { x = 705, y = 300, radius = 2000 },\n    { x = 700, y = 500, radius = 80 },\n")),
     [": corners[3]: the lap planner finds no way round this corner (3 degrees right, radius 2000 px, the lap's "
      "corner 2): it drives every corner at full steering, on a circle of radius speed x 57.3 px, so this one "
      "wants about 34.9 px per step, more than the car's top speed of 5 px per step, whose circle has a radius of "
      "286 px; make the radius at most that, or leave out a corner that turns only a few degrees"]),
]


# What a player's folders hold before a level is made again: a refused one must leave them so.
OLD_FILES = {"level07image.jpg": b"the old picture", "level07mask.png": b"the old mask",
             "level07.txt": b"forward\n", "targets.json": b'{"levels": {}}\n', "vehicle.png": b"the player's car"}


def put_old_files(folder):
    for name, content in OLD_FILES.items():
        with open(os.path.join(folder, name), "wb") as out:
            out.write(content)


def folder_files(folder):
    """Every file under `folder` by its path there, with its bytes."""
    files = {}
    for parent, _, names in os.walk(folder):
        for name in names:
            with open(os.path.join(parent, name), "rb") as made:
                files[os.path.relpath(os.path.join(parent, name), folder)] = made.read()
    return files


class BadDescriptions(unittest.TestCase):
    def check_rows(self, rows):
        for what, name, text, expected in rows:
            with self.subTest(what), tempfile.TemporaryDirectory() as folder:
                path = os.path.join(folder, name)
                with open(path, "wb") as out:
                    out.write(text if isinstance(text, bytes) else text.encode())
                made = os.path.join(folder, "made")
                os.mkdir(made)
                put_old_files(made)
                status, _, stderr = run_main(path, "--data-dir", made, "--examples-dir", made, "--sim", SIM)
                self.assertEqual(stderr.splitlines(), [path + line for line in expected])
                self.assertEqual(status, 1)
                self.assertEqual(folder_files(made), OLD_FILES)

    def test_a_description_with_a_fault_has_its_message_and_the_folders_stay_as_they_were(self):
        self.check_rows(BAD)

    def test_a_level_the_planner_cannot_drive_leaves_the_folders_as_they_were(self):
        self.check_rows(UNDRIVABLE)

    def test_a_file_that_is_no_description_is_refused_without_reading_it_all(self):
        with tempfile.TemporaryDirectory() as folder:
            fifo, directory, device, large = (os.path.join(folder, "level%02d.toml" % n) for n in range(1, 5))
            # A FIFO that nobody writes would keep a reader waiting for ever.
            os.mkfifo(fifo)
            os.mkdir(directory)
            os.symlink("/dev/zero", device)
            with open(large, "wb") as out:
                out.write(oval().encode() + b"#" * (1 << 20))
            for path, problem in [(fifo, "cannot read: not a regular file"),
                                  (directory, "cannot read: not a regular file"),
                                  (device, "cannot read: not a regular file"),
                                  (large, "cannot read: larger than 1 MiB, far more than a level description holds"),
                                  (os.path.join(folder, "level05.toml"), "cannot read: No such file or directory")]:
                with self.subTest(path):
                    status, _, stderr = run_main(path, "--data-dir", folder, "--sim", SIM)
                    self.assertEqual((status, stderr), (1, "%s: %s\n" % (path, problem)))


class AcceptedEdges(unittest.TestCase):
    """Descriptions at the edge of what is allowed are read: the first and the last level number, a start as far
    from the centre line as allowed, and a byte-order mark before the text."""

    def test_descriptions_at_the_limits_are_read(self):
        cases = [
            ("the first level", "level01.toml", oval(), 1),
            ("the last level", "level99.toml", oval(), 99),
            ("a start 26 px left of the centre line", "level07.toml",
             oval(("start = { x = 300, y = 100 }", "start = { x = 300, y = 74 }")), 7),
            ("a start 26 px right of the centre line", "level07.toml",
             oval(("start = { x = 300, y = 100 }", "start = { x = 300, y = 126 }")), 7),
            ("a byte-order mark", "level07.toml", "\ufeff" + oval(), 7),
        ]
        for what, name, text, number in cases:
            with self.subTest(what), tempfile.TemporaryDirectory() as folder:
                path = os.path.join(folder, name)
                with open(path, "w", encoding="utf-8") as out:
                    out.write(text)
                design = level_description.read(path)
                self.assertEqual((design.number, design.title, design.width), (number, "Test oval", 100))


class CentreLineDistance(unittest.TestCase):
    def test_the_distance_to_the_line_is_that_to_its_nearest_sampled_point(self):
        # Straights and arcs turning both ways, points inside, outside and past the arcs' ends.
        rng = random.Random(7)
        for text in (OVAL, TONGUE.replace("TONGUE_Y", "300"), FIGURE_EIGHT):
            line = track_geometry.CentreLine([(c["x"], c["y"], c["radius"]) for c in tomllib.loads(text)["corners"]])
            samples = [line.point_at(s) for s in line.samples(0.25)]
            for _ in range(60):
                point = (rng.uniform(0, 800), rng.uniform(0, 600))
                self.assertAlmostEqual(line.distance_to(point), min(math.dist(point, q) for q in samples), delta=0.05,
                                       msg=point)


class WhatTheLevelMakerSays(unittest.TestCase):
    """A level the command makes, with notes on the race display's text and an example script whose comments
    number corners as the description does."""

    def make(self, text):
        """The command's status, stdout and stderr, and the example script's lines."""
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "level07.toml")
            with open(path, "w", encoding="ascii") as out:
                out.write(text)
            made = os.path.join(folder, "made")
            status, stdout, stderr = run_main(path, "--data-dir", made, "--examples-dir", made, "--sim", SIM)
            script = os.path.join(made, "level07.txt")
            lines = open(script, encoding="ascii").read().splitlines() if os.path.exists(script) else []
        return status, stdout.replace(path, "FILE"), stderr, lines

    def test_a_track_whose_edges_alone_lie_under_the_text_is_made_with_a_note(self):
        status, stdout, stderr, _ = self.make(
            oval(EDGE_WALL, ("{ x = 700, y = 500, radius = 80 }", "{ x = 752, y = 552, radius = 80 }")))
        self.assertEqual((status, stderr), (0, ""))
        self.assertEqual([line for line in stdout.splitlines() if "note:" in line], [
            "  note: corners: the race display's restart hint, in the middle of the bottom edge, lies over the "
            "track's edge between corners[3] and corners[4] (at (538, 578)); the car's centre never passes under it",
            "  note: corners: the race display's clock, in the bottom-right corner, lies over the track's edge in "
            "corners[3] (at (698, 569)); the car's centre never passes under it"])

    def test_the_example_numbers_corners_as_the_description_does(self):
        cases = [
            # The start lies between corners 1 and 2: the lap meets corner 2 first and corner 1 last.
            ("the oval", oval(), ["2", "3", "4", "1"]),
            # The goal, on the right side, counts only after the checkpoint on the left side: the lap meets
            # corner 2 a second time before it.
            ("a goal before the checkpoint",
             oval(("goal = { x = 360, y = 100 }", "goal = { x = 700, y = 300 }"),
                  ("{ x = 400, y = 500 }", "{ x = 100, y = 300 }")),
             ["2", "3", "4", "1", "2 again"]),
        ]
        for what, text, corners in cases:
            with self.subTest(what):
                status, _, stderr, lines = self.make(text)
                self.assertEqual((status, stderr), (0, ""))
                self.assertEqual([line[len("# Corner "):line.index(":")] for line in lines
                                  if line.startswith("# Corner ")], corners)


class TheCommand(unittest.TestCase):
    """The real command as a process, in a folder of its own, on the good oval."""

    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="make_level_test.")
        self.addCleanup(subprocess.run, ["rm", "-rf", self.folder])
        with open(os.path.join(self.folder, "level07.toml"), "w", encoding="ascii") as out:
            out.write(OVAL)

    def run_command(self, *arguments, command=COMMAND, env=None):
        done = subprocess.run(["/usr/bin/python3", command, "level07.toml"] + list(arguments), cwd=self.folder,
                              capture_output=True, text=True, env=env, timeout=120)
        return done.returncode, done.stdout, done.stderr

    def stand_in_sim(self, body):
        path = os.path.join(self.folder, "stand-in-sim")
        with open(path, "w", encoding="ascii") as out:
            out.write("#!/bin/sh\n" + body)
        os.chmod(path, 0o755)
        return path

    def made(self):
        files = {}
        for sub in ("data", "examples"):
            for name in sorted(os.listdir(os.path.join(self.folder, sub))):
                with open(os.path.join(self.folder, sub, name), "rb") as made:
                    files[sub + "/" + name] = made.read()
        return files

    def test_makes_the_level_in_data_and_examples_of_the_working_folder_the_same_each_time(self):
        status, stdout, stderr = self.run_command("--sim", SIM)
        self.assertEqual((status, stderr), (0, ""))
        first = self.made()
        for name in ("vehicle.png", "font.png"):
            with open(os.path.join(SOURCE_DIR, "data", name), "rb") as shipped:
                self.assertEqual(first["data/" + name], shipped.read(), name)
        self.assertEqual(sorted(first), ["data/font.png", "data/level07image.jpg", "data/level07mask.png",
                                         "data/vehicle.png", "examples/level07.txt"])
        promised = promised_clock(os.path.join(self.folder, "examples", "level07.txt"))
        self.assertEqual(stdout.splitlines(), [
            "level07.toml: level 7, Test oval",
            "  zambrello-sim --check 7: no problems found",
            "  zambrello-sim drives it: Finished in %s (%d ms)" % (promised, clock_ms(promised)),
            "  wrote data/level07image.jpg and data/level07mask.png",
            "  copied the game's vehicle.png into data",
            "  copied the game's font.png into data",
            "  wrote examples/level07.txt, which finishes in " + promised,
            "Drive it: zambrello 7 examples/level07.txt"])
        # The game's own loader agrees: the script finishes on the level in the promised time.
        drive = subprocess.run([SIM, "7", "examples/level07.txt", "--quiet"], cwd=self.folder, capture_output=True,
                               text=True, timeout=120)
        self.assertEqual((drive.returncode, drive.stdout, drive.stderr),
                         (0, "Finished in %s (%d ms)\n" % (promised, clock_ms(promised)), ""))
        self.assertEqual(self.run_command("--sim", SIM)[0], 0)
        self.assertEqual(self.made(), first)

    def test_runs_from_a_folder_of_its_own_through_a_link_and_says_when_it_finds_no_simulator(self):
        tool = os.path.join(self.folder, "tool", "content")
        shutil.copytree(os.path.dirname(COMMAND), tool, ignore=shutil.ignore_patterns("__pycache__"))
        link = os.path.join(self.folder, "zambrello-make-level")
        os.symlink(os.path.join(tool, "make_level.py"), link)
        status, stdout, stderr = self.run_command("--sim", SIM, command=link)
        self.assertEqual((status, stderr), (0, ""))
        self.assertIn("Drive it: zambrello 7 examples/level07.txt", stdout)
        # No --sim, no build/zambrello-sim beside this copy, none on PATH.
        status, stdout, stderr = self.run_command(command=link, env={"PATH": os.path.join(self.folder, "tool")})
        self.assertEqual((status, stdout), (2, ""))
        self.assertEqual(stderr.splitlines()[-1], "zambrello-make-level: error: cannot find zambrello-sim: build it "
                                                  "(cmake --build build) or give --sim PATH")
        status, _, stderr = self.run_command("--sim", os.path.join(self.folder, "no-such-sim"))
        self.assertEqual(status, 2)
        self.assertEqual(stderr.splitlines()[-1], "make_level.py: error: --sim %s: not an executable file"
                         % os.path.join(self.folder, "no-such-sim"))

    def test_says_what_the_simulator_finds_wrong_and_leaves_the_folders_as_they_were(self):
        # A simulator whose check finds a fault, one that does not finish the
        # planned script (it keeps a copy, whose header gives the planner's
        # time), and a good one with examples/ where no folder can be made.
        cases = [
            ('[ "$1" = --check ] && { echo "data/level07mask.png: warning: no goal (red pixels)" >&2; exit 2; }\n',
             (), ["level07.toml: zambrello-sim --check 7: data/level07mask.png: warning: no goal (red pixels)"]),
            ('[ "$1" = --check ] && exit 0\ncp "$2" "$0.script"\n'
             'echo "Not finished after 10:00.00 (0 of 1 checkpoints)"\nexit 2\n',
             (), ["level07.toml: the lap planner's script finishes in {ms} ms, but zambrello-sim says: Not finished "
                  "after 10:00.00 (0 of 1 checkpoints)"]),
            (None, ("--examples-dir", "data/targets.json/examples"),
             ["level07.toml: cannot write data/targets.json/examples: Not a directory"]),
        ]
        for sub in ("data", "examples"):
            os.mkdir(os.path.join(self.folder, sub))
            put_old_files(os.path.join(self.folder, sub))
        before = folder_files(self.folder)
        for body, options, expected in cases:
            with self.subTest(body):
                sim = self.stand_in_sim(body) if body else SIM
                status, _, stderr = self.run_command("--sim", sim, *options)
                ms = clock_ms(promised_clock(sim + ".script")) if os.path.exists(sim + ".script") else None
                self.assertEqual(stderr.splitlines(), [line.format(ms=ms) for line in expected])
                self.assertEqual(status, 1)
                for stand_in in ("stand-in-sim", "stand-in-sim.script"):
                    if os.path.exists(os.path.join(self.folder, stand_in)):
                        os.remove(os.path.join(self.folder, stand_in))
                self.assertEqual(folder_files(self.folder), before)


def promised_clock(script_path):
    """The finish time, MM:SS.hh, that a made script's header promises."""
    with open(script_path, encoding="ascii") as script:
        return next(line.rstrip()[14:-1] for line in script if line.startswith("# Finishes in "))


def clock_ms(clock):
    """Milliseconds of a clock MM:SS.hh."""
    minutes, rest = clock.split(":")
    seconds, hundredths = rest.split(".")
    return (int(minutes) * 60 + int(seconds)) * 1000 + int(hundredths) * 10


def run_main(*arguments):
    stdout, stderr = io.StringIO(), io.StringIO()
    with contextlib.redirect_stdout(stdout), contextlib.redirect_stderr(stderr):
        try:
            status = make_level.main([COMMAND] + list(arguments))
        except SystemExit as end:
            status = end.code
    return status, stdout.getvalue(), stderr.getvalue()


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
