#!/bin/bash
# rank_contest.sh -- time of ranking 1,000 scripts of ten-minute races on one level, on one thread and on two
#
#   bash bench/rank_contest.sh BUILD_DIR SOURCE_DIR [RUNS] [COUNT]
#
# Makes COUNT scripts (default 1000) for level 1, of the kinds a contest gets:
# most never finish in ten minutes (a fifth circle on the first straight for
# the whole ten minutes, two fifths drive into a wall head-on, at an angle,
# backwards or out of a turn and stay pinned there, a fifth stand still or
# brake to a stop), a fifth finish (the level's example script after a
# wait), and every twentieth has a bad line. Each kind is varied by its waits. Ranks them all
# with zambrello-sim --rank and --max-time 600000, with -j 1 and with -j 2,
# RUNS times each (default 5), checks that both give the same table, and
# prints the fastest, median and slowest wall time of each, then the CPU time
# and peak memory of one ranking of each from /usr/bin/time -v.
set -eu

usage="usage: $0 BUILD_DIR SOURCE_DIR [RUNS] [COUNT]"
build_dir=$(cd "${1:?$usage}" && pwd)
source_dir=$(cd "${2:?$usage}" && pwd)
runs=${3:-5}
count=${4:-1000}
work=$(mktemp -d /tmp/zambrello-rank-contest.XXXXXX)
trap 'rm -rf "$work"' EXIT

# The first straight of level 1 runs right from the start at (300, 160),
# open from y 100 to 220. At 0.5 px per step full lock turns the car on a
# circle of radius 28.6 px: after 60 degrees to one side and then full lock
# the other way, its circle is centred on the start's line, and its probe
# keeps clear of both walls.
mkdir "$work/scripts"
for i in $(seq 0 $((count - 1))); do
    v=$((i * 7919 % 1000))  # a spread of values, the same on every machine
    case $((i % 5)) in
    0) if ((i % 10 == 0)); then turn=left back=right; else turn=right back=left; fi
       printf 'wait %d\nforward\nwait %d\nrelease\n%s\nwait %d\n%s\n' \
           $((v * 5 + 10)) $((250 + v % 20)) "$turn" $((560 + v % 80)) "$back" ;;
    1) case $((i % 3)) in
       0) printf 'wait %d\nforward\n' $((v * 10 + 10)) ;;
       1) printf 'forward\nwait %d\nleft\nwait %d\nstraight\n' $((400 + v)) $((100 + v % 300)) ;;
       2) printf 'wait %d\nreverse\n' $((v * 10 + 10)) ;;
       esac ;;
    2) case $((i % 3)) in
       0) printf 'wait %d\n' $((v * 600 + 10)) ;;
       1) printf 'brake\n' ;;
       2) printf 'forward\nwait %d\nbrake\n' $((200 + v)) ;;
       esac ;;
    3) printf 'wait %d\n' $((v * 20 + 10))
       cat "$source_dir/examples/level01.txt" ;;
    4) printf 'forward\nwait %d\nright\nwait 900\nstraight\n' $((300 + v)) ;;
    esac >"$work/scripts/$(printf 'entrant%04d.txt' "$i")"
    ((i % 20 != 19)) || printf 'Forward\n' >>"$work/scripts/$(printf 'entrant%04d.txt' "$i")"
done

rank=("$build_dir/zambrello-sim" --rank 1 "$work"/scripts/*.txt --max-time 600000)
cd "$source_dir"
for threads in 1 2; do
    "${rank[@]}" -j "$threads" >"$work/table$threads" 2>"$work/errors$threads"
done
if ! cmp -s "$work/table1" "$work/table2" || ! cmp -s "$work/errors1" "$work/errors2"; then
    echo "rank_contest: -j 1 and -j 2 gave different output" >&2
    exit 1
fi
awk 'NR > 1 { if ($2 == "DNF") dnf[$3]++; else finished++ } END {
    printf "%d scripts: %d finished", NR - 1, finished
    for (result in dnf) printf ", %d not finished with %s checkpoints", dnf[result], result
    printf "\n"
}' "$work/table1"

for threads in 1 2; do
    for _ in $(seq "$runs"); do
        start=$(date +%s%N)
        "${rank[@]}" -j "$threads" >/dev/null 2>&1
        echo $((($(date +%s%N) - start) / 1000))
    done | sort -n >"$work/times"
    awk -v threads="$threads" -v runs="$runs" '{ t[NR] = $1 } END {
        printf "-j %d, %d runs: fastest %.2f s, median %.2f s, slowest %.2f s\n",
            threads, runs, t[1] / 1e6, t[int((NR + 1) / 2)] / 1e6, t[NR] / 1e6
    }' "$work/times"
done
for threads in 1 2; do
    /usr/bin/time -v "${rank[@]}" -j "$threads" 2>&1 >/dev/null | awk -v threads="$threads" '
        /User time/ { user = $NF } /System time/ { sys = $NF } /Elapsed/ { wall = $NF }
        /Maximum resident/ { rss = $NF }
        END { printf "-j %d, one run: user %s s, system %s s, wall %s, peak resident %d KiB\n",
              threads, user, sys, wall, rss }'
done
