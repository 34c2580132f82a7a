#!/bin/bash
# play.sh -- installs what is missing, builds the game and starts it
#
# Usage: tools/play.sh [LEVEL] [SCRIPT]     (defaults: 1 and examples/level01.txt)
# The game runs in the repository's folder, where it finds data/; a relative
# SCRIPT is taken from the folder you started this in.
set -euo pipefail

level=${1:-1}
script=${2:-}
repo=$(cd "$(dirname "$0")/.." && pwd)

if [ -z "${DISPLAY:-}" ]; then
    echo "play.sh: there is no display (DISPLAY is not set), so the game's window could not be seen." >&2
    echo "play.sh: run this from a desktop session, or over 'ssh -X'." >&2
    exit 1
fi

if [ -n "$script" ]; then
    [ -f "$script" ] || { echo "play.sh: no script file $script" >&2; exit 1; }
    case $script in
    /*) ;;
    *) script=$PWD/$script ;;
    esac
else
    script=examples/level01.txt
fi

"$repo/tools/install_deps.sh"
cmake -S "$repo" -B "$repo/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DZAMBRELLO_TESTS=OFF -DZAMBRELLO_BENCHMARKS=OFF >/dev/null
cmake --build "$repo/build" --target zambrello

cd "$repo"
exec "$repo/build/zambrello" "$level" "$script"
