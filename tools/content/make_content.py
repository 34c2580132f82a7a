#!/usr/bin/python3
# make_content.py -- regenerates the game's content: font, car, and every shipped level from its description
#
# Run from anywhere with Debian's Python and its PIL (python3-pil) and the
# DejaVu fonts (fonts-dejavu-core):
#     /usr/bin/python3 tools/content/make_content.py
# It rewrites data/font.png, data/font.LICENSE, data/vehicle.png, and makes
# every level of levels/levelNN.toml exactly as make_level.py makes a
# player's: data/levelNNimage.jpg, data/levelNNmask.png and the example script
# examples/levelNN.txt. They are checked and driven in zambrello-sim when one
# is found (make_level.find_sim). The same input always gives the same files.

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.realpath(__file__)))

import font_strip  # noqa: E402
import level_description  # noqa: E402
import make_level  # noqa: E402
import vehicle_sprite  # noqa: E402
from levels import REPO_DIR, description_paths  # noqa: E402


def main():
    data_dir = os.path.join(REPO_DIR, "data")
    examples_dir = os.path.join(REPO_DIR, "examples")
    os.makedirs(data_dir, exist_ok=True)
    font_strip.write(data_dir)
    vehicle_sprite.write(data_dir)
    sim = make_level.find_sim()
    if sim is None:
        print("no zambrello-sim found: the levels are made without its check and its drive")
    failed = 0
    for path in description_paths():
        try:
            make_level.make(path, data_dir, examples_dir, sim)
        except level_description.DescriptionError as error:
            print(error, file=sys.stderr)
            failed += 1
    if failed:
        print("%d of the levels could not be made" % failed, file=sys.stderr)
        return 1
    print("wrote the content to %s and %s" % (data_dir, examples_dir))
    return 0


if __name__ == "__main__":
    sys.exit(main())
