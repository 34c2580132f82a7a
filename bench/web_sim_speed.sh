#!/bin/bash
# web_sim_speed.sh -- steps per second of the simulator for node (tools/web.sh) against the native one
#
#   bash bench/web_sim_speed.sh BUILD_DIR WEB_BUILD_DIR [RUNS] [HOURS]
#
# A race of HOURS (default 50) hours of run time, 100 steps a second, on an
# open level made here (an 800 x 600 picture, a mask without walls), by a car
# that turns at every step, so that each step works out a new heading's
# cosine and sine and probes 16 cells of the mask. Both programs drive it
# RUNS times (default 5), taking turns, and the same command line with
# --max-time 0, which loads the level and the script and drives no step. A
# program's steps per second are the steps over the difference of the
# medians of CPU time (user and system, from the kernel's accounting of each
# finished run): the start-up (node, compiling the WebAssembly, decoding the
# pictures) is left out, and the race is long enough that V8's compiling of
# the hot functions on the way hardly counts. node runs as it runs by
# default. (A car pinned against a wall, or standing, is not driven step by
# step at all: the simulator books those steps at once.)
set -eu

usage="usage: $0 BUILD_DIR WEB_BUILD_DIR [RUNS] [HOURS]"
build_dir=$(cd "${1:?$usage}" && pwd)
web_build_dir=$(cd "${2:?$usage}" && pwd)
runs=${3:-5}
hours=${4:-50}
race_ms=$((hours * 3600000))
work=$(mktemp -d /tmp/zambrello-web-sim-speed.XXXXXX)
trap 'rm -rf "$work"' EXIT

# The open level: start at (400, 300) facing right (its marker 20 px behind).
mkdir -p "$work/data"
/usr/bin/convert -size 800x600 xc:'#40a040' -quality 90 "$work/data/level01image.jpg"
/usr/bin/convert -size 800x600 xc:black -fill blue -draw 'point 400,300' -fill magenta -draw 'point 380,300' \
    "PNG24:$work/data/level01mask.png"
# 1 px per step: circles of 57 px radius, well inside the picture.
printf 'forward\nwait 500\nrelease\nright\n' >"$work/circling.txt"
cd "$work"
result=$("$build_dir/zambrello-sim" 1 circling.txt --max-time "$race_ms" | tail -n1) || true
[ "$result" == "Not finished after $((race_ms / 60000)):00.00 (0 of 0 checkpoints)" ] ||
    { echo "web_sim_speed: the race does not run its whole time: $result" >&2; exit 1; }

/usr/bin/python3 - "$runs" "$race_ms" "$build_dir/zambrello-sim" "$(command -v node)" \
    "$web_build_dir/zambrello-sim.js" <<'EOF'
import resource, subprocess, sys

runs, race_ms = int(sys.argv[1]), int(sys.argv[2])
native, node, web_sim = sys.argv[3:6]
steps = race_ms // 10
programs = {"native": [native], "node": [node, web_sim]}

def cpu_s(command):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    finished = subprocess.run(command, stdout=subprocess.DEVNULL)
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    if finished.returncode != 2:
        sys.exit("web_sim_speed: %s ended with status %d" % (" ".join(command), finished.returncode))
    return after.ru_utime - before.ru_utime + after.ru_stime - before.ru_stime

def median(values):
    return sorted(values)[(len(values) - 1) // 2]

# The programs take turns, so that a machine busy with other work slows both alike.
times = {(name, limit): [] for name in programs for limit in (race_ms, 0)}
for _ in range(runs):
    for name, program in programs.items():
        for limit in (race_ms, 0):
            times[name, limit].append(cpu_s(program + ["1", "circling.txt", "--max-time", str(limit)]))
speeds = {}
for name in programs:
    whole, start = median(times[name, race_ms]), median(times[name, 0])
    speeds[name] = steps / (whole - start)
    print("%-6s %d steps in %.2f s of CPU (median race %.2f s, start-up %.3f s): %.1f million steps per second"
          % (name, steps, whole - start, whole, start, speeds[name] / 1e6))
print("node drives at %.2f times the native speed" % (speeds["node"] / speeds["native"]))
EOF
