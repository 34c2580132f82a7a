# levels.py -- the shipped levels: every description levels/levelNN.toml of the repository, in number order
#
# The shipped levels are made the way a player makes one: each from its own
# description file, by make_level.py (make_content.py makes them all).

import glob
import os

import level_description

REPO_DIR = os.path.dirname(os.path.dirname(os.path.dirname(os.path.realpath(__file__))))
LEVELS_DIR = os.path.join(REPO_DIR, "levels")


def description_paths():
    """The shipped description files, level 1 first."""
    # level07 before level10 before level100; a misnamed file is left for the reader to name.
    return sorted(glob.glob(os.path.join(LEVELS_DIR, "level[0-9]*.toml")), key=lambda path: (len(path), path))


def __getattr__(name):
    """LEVELS, every shipped LevelDesign, read when first asked for."""
    if name != "LEVELS":
        raise AttributeError(name)
    globals()["LEVELS"] = [level_description.read(path) for path in description_paths()]
    return globals()["LEVELS"]
