#!/usr/bin/python3
# lap_guide.py -- a level's lap as the lap search follows it: centre line, corners, where each stage of the lap begins
#
#     /usr/bin/python3 tools/content/lap_guide.py LEVEL [--root DIR] [--output FILE]
#
# The lap search (search/, zambrello-search) measures a car's progress by the
# shortest way it still has to drive, and that way must follow the lap as the
# checkpoints order it: from the start through checkpoint 1, 2, 3 to the
# goal, each the next time round after the one before. A finish line that
# lies just ahead of the start (level 10) is so a whole loop and a bit away.
# The search cuts the lap into stages, from the start to checkpoint 1, from
# checkpoint 1 to checkpoint 2 ... and from the last to the goal, and in each
# stage it lets the way run forwards only: a barrier across the track just
# behind where the stage begins keeps it from going round the other way. The
# geometry lives here, with the description, so this writes what the search
# needs of it:
#
#   width_px           the track's width, kerb to kerb
#   barriers           per stage, [x1, y1, x2, y2]: a line across the track
#                      BARRIER_BEHIND_PX behind the start, then behind each
#                      checkpoint in order
#   points             [x, y, distance_px, corner] along the centre line every
#                      POINT_SPACING_PX or closer, once round; corner is the
#                      number, counted from 1 as the description lists them,
#                      of the corner that stretch belongs to: its arc, and the
#                      half of each straight next to it
#   corners            per corner: number, x, y, radius_px, turn ("left" or
#                      "right") and degrees
#
# The same description always gives the same text.

import argparse
import json
import math
import os
import sys

# Installed, the modules beside this file belong to the system: no caches of
# them are written there.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.realpath(__file__)))

import level_description  # noqa: E402
from levels import REPO_DIR  # noqa: E402

# Guide points lie this close or closer.
POINT_SPACING_PX = 2.0
# How far behind the start or a checkpoint's band its stage's barrier lies:
# a checkpoint counts once the probe, 24 px ahead of the car's centre,
# reaches the near edge of the 12 px band, so the car is then up to 30 px
# before the band's middle, and must be past the barrier.
BARRIER_BEHIND_PX = 40.0
# How far the barrier reaches past each kerb.
BARRIER_OVERHANG_PX = 2.0


def corner_at(line, distance):
    """The number (from 1) of the corner whose stretch lies at centre-line `distance`: its arc, and the half of
    each straight next to it."""
    distance %= line.length
    index = next(i for i, piece in enumerate(line.pieces) if distance < piece.start + piece.length
                 or i == len(line.pieces) - 1)
    # Pieces alternate: 2i is the straight into corner i's arc, 2i + 1 the arc.
    corner = index // 2
    piece = line.pieces[index]
    if piece.kind == "straight" and distance - piece.start < piece.length / 2:
        corner -= 1
    return corner % len(line.corners) + 1


def guide(design):
    """The lap guide of a LevelDesign, as a JSON-ready dict."""
    line = design.line
    points = [[round(x, 3), round(y, 3), round(distance, 3), corner_at(line, distance)]
              for distance in line.samples(POINT_SPACING_PX) for x, y in [line.point_at(distance)]]
    half = design.width / 2 + BARRIER_OVERHANG_PX
    barriers = []
    for mark in [design.start] + design.checkpoints:
        behind = mark - BARRIER_BEHIND_PX
        ends = line.point_at(behind, -half) + line.point_at(behind, half)
        barriers.append([round(value, 3) for value in ends])
    corners = []
    for number, (x, y, radius) in enumerate(line.corners, 1):
        arc = line.pieces[2 * number - 1]
        corners.append({"number": number, "x": x, "y": y, "radius_px": radius,
                        "turn": "right" if arc.turn > 0 else "left",
                        "degrees": round(math.degrees(abs(arc.angle)))})
    return {
        "level": design.number,
        "name": design.title,
        "width_px": design.width,
        "barriers": barriers,
        "corners": corners,
        "points": points,
    }


def guide_text(design):
    """The guide as JSON text: a line per field, and per point and corner."""
    data = guide(design)
    lines = []
    for key, value in data.items():
        if key in ("points", "corners", "barriers"):
            items = ",\n".join("    " + json.dumps(item) for item in value)
            lines.append('  "%s": [\n%s\n  ]' % (key, items))
        else:
            lines.append("  %s: %s" % (json.dumps(key), json.dumps(value)))
    return "{\n" + ",\n".join(lines) + "\n}\n"


def description_path(root, level):
    return os.path.join(root, "levels", "level%02d.toml" % level)


def main(argv):
    parser = argparse.ArgumentParser(description="Write the lap guide of a level for the lap search.")
    parser.add_argument("level", type=int, help="the level's number (levels/levelNN.toml)")
    parser.add_argument("--root", default=REPO_DIR, help="the folder that holds levels/")
    parser.add_argument("--output", help="the file to write (default: stdout)")
    options = parser.parse_args(argv[1:])
    try:
        design = level_description.read(description_path(options.root, options.level))
    except level_description.DescriptionError as error:
        print(error, file=sys.stderr)
        return 1
    text = guide_text(design)
    if options.output:
        with open(options.output, "w", encoding="ascii") as out:
            out.write(text)
    else:
        sys.stdout.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
