#!/bin/bash
# race_game_load.sh -- CPU time per second of play and peak memory of the real game
#
#   bash bench/race_game_load.sh BUILD_DIR SOURCE_DIR [SECONDS]
#
# Plays level 1 with its example script for SECONDS (default 20) in a private
# Xvfb (OpenGL through Mesa's software renderer), ends the game with Escape and
# reports what /usr/bin/time -v measured: user and system CPU seconds per
# second of wall time, and the peak resident set size.
set -eu

build_dir=$(cd "${1:?usage: $0 BUILD_DIR SOURCE_DIR [SECONDS]}" && pwd)
source_dir=$(cd "${2:?usage: $0 BUILD_DIR SOURCE_DIR [SECONDS]}" && pwd)
seconds=${3:-20}
work=$(mktemp -d /tmp/zambrello-bench.XXXXXX)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

: >"$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" >/dev/null 2>&1 &
pids+=($!)
while [ ! -s "$work/display" ]; do sleep 0.1; done
DISPLAY=":$(head -n1 "$work/display")"
export DISPLAY
export ZAMBRELLO_NO_DIALOG=1

(cd "$source_dir" && exec /usr/bin/time -v -o "$work/time" "$build_dir/zambrello" 1 examples/level01.txt) &
pids+=($!)
game=$!
window=""
while [ -z "$window" ]; do
    sleep 0.1
    window=$(xdotool search --onlyvisible --name ' - Zambrello$' 2>/dev/null | head -n1)
done
sleep "$seconds"
xdotool windowfocus --sync "$window" key Escape
wait "$game"

awk -F': ' '
    /User time/ { user = $2 }
    /System time/ { sys = $2 }
    /Elapsed \(wall clock\)/ { n = split($2, part, ":"); wall = 0; for (i = 1; i <= n; i++) wall = wall * 60 + part[i] }
    /Maximum resident set size/ { rss = $2 }
    /Exit status/ { status = $2 }
    END {
        printf "wall %.1f s, user %.2f s, system %.2f s\n", wall, user, sys
        printf "CPU per second of play: %.3f s (user %.3f, system %.3f)\n", (user + sys) / wall, user / wall, sys / wall
        printf "peak resident set: %.1f MiB\n", rss / 1024
        printf "exit status: %s\n", status
    }' "$work/time"
