# level_list.py -- writes the site's levels.json: the number and name of every shipped level, from its description
#
# Usage: python3 web/level_list.py OUTPUT.json
# The page's level picker shows the names; the target times it reads from
# the game's own data/targets.json.

import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.realpath(__file__))), "tools", "content"))
import levels  # noqa: E402  (found through the path above)


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: level_list.py OUTPUT.json")
    entries = [{"number": level.number, "name": level.title} for level in levels.LEVELS]
    with open(sys.argv[1], "w", encoding="utf-8") as output:
        json.dump(entries, output, indent=1)
        output.write("\n")


if __name__ == "__main__":
    main()
