#!/bin/bash
# web_sim_speed.sh -- steps per second of the simulator for node (tools/web.sh) against the native one
#
#   bash bench/web_sim_speed.sh BUILD_DIR WEB_BUILD_DIR SOURCE_DIR [RUNS] [HOURS]
#
# Drives one race of HOURS (default 1) hours of run time on level 1, 100
# steps a second, with a script that circles the whole time (a new heading,
# so its cosine and sine, at every step), in each program RUNS times (default
# 5), and the same command line with --max-time 0, which loads the level and
# the script and drives no step; the two programs take turns. A program's steps per second are the steps
# over the median difference of CPU time (user and system, from the kernel's
# accounting of each finished run): the start-up (node, compiling the
# WebAssembly, decoding the pictures) is left out. node runs as it runs by
# default, its optimising compiler included.
set -eu

build_dir=$(cd "${1:?usage: $0 BUILD_DIR WEB_BUILD_DIR SOURCE_DIR [RUNS] [HOURS]}" && pwd)
web_build_dir=$(cd "${2:?usage: $0 BUILD_DIR WEB_BUILD_DIR SOURCE_DIR [RUNS] [HOURS]}" && pwd)
source_dir=$(cd "${3:?usage: $0 BUILD_DIR WEB_BUILD_DIR SOURCE_DIR [RUNS] [HOURS]}" && pwd)
runs=${4:-5}
hours=${5:-1}
work=$(mktemp -d /tmp/zambrello-web-sim-speed.XXXXXX)
trap 'rm -rf "$work"' EXIT

printf 'forward\nwait 400\nright\n' >"$work/circles.txt"
cd "$source_dir"
/usr/bin/python3 - "$runs" "$((hours * 3600000))" "$work/circles.txt" "$build_dir/zambrello-sim" \
    "$(command -v node)" "$web_build_dir/zambrello-sim.js" <<'EOF'
import resource, subprocess, sys

runs, race_ms, script = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
native, node, web_sim = sys.argv[4:7]
steps = race_ms // 10

def cpu_s(command):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    finished = subprocess.run(command, stdout=subprocess.PIPE)
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    if finished.returncode not in (0, 2):
        sys.exit("web_sim_speed: %s ended with status %d" % (" ".join(command), finished.returncode))
    return after.ru_utime - before.ru_utime + after.ru_stime - before.ru_stime

def median(values):
    return sorted(values)[(len(values) - 1) // 2]

# The runs take turns, so that a machine busy with other work slows both alike.
programs = {"native": [native], "node": [node, web_sim]}
times = {(name, limit): [] for name in programs for limit in ("race", "start")}
for _ in range(runs):
    for name, program in programs.items():
        times[name, "race"].append(cpu_s(program + ["1", script, "--max-time", str(race_ms)]))
        times[name, "start"].append(cpu_s(program + ["1", script, "--max-time", "0"]))
speeds = {}
for name in programs:
    race, start = median(times[name, "race"]), median(times[name, "start"])
    speeds[name] = steps / (race - start)
    print("%-6s %d steps in %.3f s of CPU (median race %.3f s, start-up %.3f s): %.1f million steps per second"
          % (name, steps, race - start, race, start, speeds[name] / 1e6))
print("node drives at %.2f times the native speed" % (speeds["node"] / speeds["native"]))
EOF
