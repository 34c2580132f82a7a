#!/bin/bash
# sim_race.sh -- time of a whole ten-minute race in zambrello-sim, loading included
#
#   bash bench/sim_race.sh BUILD_DIR SOURCE_DIR [RUNS] [LEVEL]
#
# Runs zambrello-sim RUNS times (default 20) on LEVEL (default 1) with a script
# that never finishes and --max-time 600000: the level picture and mask are
# loaded and decoded, the script is read, and 60,000 steps are driven, each
# with its probe. Prints the wall time of the fastest, the median and the
# slowest run, and the CPU time and peak memory of one run from /usr/bin/time.
set -eu

build_dir=$(cd "${1:?usage: $0 BUILD_DIR SOURCE_DIR [RUNS] [LEVEL]}" && pwd)
source_dir=$(cd "${2:?usage: $0 BUILD_DIR SOURCE_DIR [RUNS] [LEVEL]}" && pwd)
runs=${3:-20}
level=${4:-1}
work=$(mktemp -d /tmp/zambrello-sim-race.XXXXXX)
trap 'rm -rf "$work"' EXIT

printf 'forward\nwait 3000\nleft\nwait 2000\nright\nwait 4000\nreverse\nwait 3000\nforward\n' >"$work/never.txt"
race=("$build_dir/zambrello-sim" "$level" "$work/never.txt" --max-time 600000)
cd "$source_dir"
"${race[@]}" >"$work/result" || true
grep -q '^Not finished after 10:00.00' "$work/result" ||
    { echo "sim_race: the race did not run its ten minutes: $(cat "$work/result")" >&2; exit 1; }

for _ in $(seq "$runs"); do
    start=$(date +%s%N)
    "${race[@]}" >/dev/null || true
    echo $((($(date +%s%N) - start) / 1000))
done | sort -n >"$work/times"
awk -v runs="$runs" '{ t[NR] = $1 } END {
    printf "race of 60,000 steps, %d runs: fastest %.1f ms, median %.1f ms, slowest %.1f ms\n",
        runs, t[1] / 1000, t[int((NR + 1) / 2)] / 1000, t[NR] / 1000
}' "$work/times"
/usr/bin/time -f "one run: user %U s, system %S s, peak resident %M KiB" "${race[@]}" 2>&1 >/dev/null | tail -n1
