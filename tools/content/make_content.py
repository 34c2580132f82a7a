#!/usr/bin/python3
# make_content.py -- regenerates the game's content: font, car, level pictures and masks
#
# Run from anywhere with Debian's Python and its PIL (python3-pil) and the
# DejaVu fonts (fonts-dejavu-core):
#     /usr/bin/python3 tools/content/make_content.py
# It rewrites data/font.png, data/font.LICENSE, data/vehicle.png, every
# level's data/levelNNimage.jpg and data/levelNNmask.png, and the example
# script examples/levelNN.txt that drives each level (planned from the same
# design; check them with zambrello-sim). The same input always gives the
# same files.

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import font_strip  # noqa: E402
import level_images  # noqa: E402
import plan_script  # noqa: E402
import vehicle_sprite  # noqa: E402
from levels import LEVELS  # noqa: E402

REPO_DIR = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def main():
    data_dir = os.path.join(REPO_DIR, "data")
    os.makedirs(data_dir, exist_ok=True)
    font_strip.write(data_dir)
    vehicle_sprite.write(data_dir)
    examples_dir = os.path.join(REPO_DIR, "examples")
    os.makedirs(examples_dir, exist_ok=True)
    for design in LEVELS:
        level_images.write(data_dir, design)
        lines, finish_ms = plan_script.plan(design)
        with open(os.path.join(examples_dir, "level%02d.txt" % design.number), "w", encoding="ascii") as out:
            out.write("\n".join(lines) + "\n")
        print("level %02d (%s): example script finishes in %d ms" % (design.number, design.title, finish_ms))
    print("wrote the content to %s and %s" % (data_dir, examples_dir))


if __name__ == "__main__":
    main()
