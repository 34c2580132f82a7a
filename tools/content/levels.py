# levels.py -- the shipped levels: every description levels/levelNN.toml of the repository, in number order
#
# The shipped levels are made the way a player makes one: each from its own
# description file, by make_level.py (make_content.py makes them all).

import glob
import os
import re

REPO_DIR = os.path.dirname(os.path.dirname(os.path.dirname(os.path.realpath(__file__))))


def description_paths(root=REPO_DIR):
    """The description files levels/levelNN.toml under `root` (the repository's by default), level 1 first."""
    # level07 before level10 before level100; a misnamed file is left for the reader to name.
    return sorted(glob.glob(os.path.join(root, "levels", "level[0-9]*.toml")), key=lambda path: (len(path), path))


def level_numbers(root=REPO_DIR):
    """The numbers of the levels described under `root`, in order; misnamed files left out."""
    names = (re.fullmatch(r"level(\d\d+)\.toml", os.path.basename(path)) for path in description_paths(root))
    return [int(name.group(1)) for name in names if name]


def __getattr__(name):
    """LEVELS, every shipped LevelDesign, read when first asked for."""
    if name != "LEVELS":
        raise AttributeError(name)
    # Read here, so that the list of files needs no picture library.
    import level_description

    globals()["LEVELS"] = [level_description.read(path) for path in description_paths()]
    return globals()["LEVELS"]
