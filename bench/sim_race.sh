#!/bin/bash
# sim_race.sh -- time of a whole ten-minute race in zambrello-sim, loading included
#
#   bash bench/sim_race.sh BUILD_DIR SOURCE_DIR [RUNS] [LEVEL]
#
# Runs zambrello-sim RUNS times (default 20) on LEVEL (default 1) with a script
# that never finishes and --max-time 600000: the level picture and mask are
# loaded and decoded, the script is read, and 60,000 steps are driven, each
# with its probe. Prints the CPU time (user and system, from the kernel's
# accounting of each finished run, to the microsecond) and the wall time of
# the fastest, the median and the slowest run, and the peak memory of one run.
# Most of a run is start-up: loading SDL with the libraries it brings, and
# decoding the level's two pictures.
set -eu

build_dir=$(cd "${1:?usage: $0 BUILD_DIR SOURCE_DIR [RUNS] [LEVEL]}" && pwd)
source_dir=$(cd "${2:?usage: $0 BUILD_DIR SOURCE_DIR [RUNS] [LEVEL]}" && pwd)
runs=${3:-20}
level=${4:-1}
work=$(mktemp -d /tmp/zambrello-sim-race.XXXXXX)
trap 'rm -rf "$work"' EXIT

printf 'forward\nwait 3000\nleft\nwait 2000\nright\nwait 4000\nreverse\nwait 3000\nforward\nwait 2000000000\nbrake\n' >"$work/never.txt"
race=("$build_dir/zambrello-sim" "$level" "$work/never.txt" --max-time 600000)
cd "$source_dir"
"${race[@]}" >"$work/result" || true
grep -q '^Not finished after 10:00.00' "$work/result" ||
    { echo "sim_race: the race did not run its ten minutes: $(cat "$work/result")" >&2; exit 1; }

python3 - "$runs" "${race[@]}" <<'EOF'
import os, resource, subprocess, sys, time

runs, command = int(sys.argv[1]), sys.argv[2:]
cpu_ms, wall_ms = [], []
for _ in range(runs):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.perf_counter()
    subprocess.run(command, stdout=subprocess.DEVNULL)
    wall_ms.append((time.perf_counter() - start) * 1000)
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu_ms.append((after.ru_utime - before.ru_utime + after.ru_stime - before.ru_stime) * 1000)

def spread(values):
    values = sorted(values)
    return "fastest %.1f ms, median %.1f ms, slowest %.1f ms" % (values[0], values[(len(values) - 1) // 2], values[-1])

print("race of 60,000 steps, %d runs: CPU %s" % (runs, spread(cpu_ms)))
print("wall: %s" % spread(wall_ms))
EOF
/usr/bin/time -f "one run: peak resident %M KiB" "${race[@]}" 2>&1 >/dev/null | tail -n1
