# sim_errors.sh -- the headless simulator's fatal errors and bad command lines (status 1), and its --help
# shellcheck shell=bash
source "$(dirname "$0")/lib_e2e.sh" "$@"
source "$(dirname "$0")/lib_sim.sh"

work=$E2E_TMP/sim
sim_make_level "$work" 1 -fill red -draw 'rectangle 120,0 125,119'
printf 'forward\n' >"$work/forward.txt"
# The usage, as the help shows it too: the three forms of the command line,
# the options of a run and of a ranking wrapped under their first argument.
pad=$(printf '%*s' $((${#SIM} + 7)) '')
usage="usage: $SIM LEVEL SCRIPT [--trace FILE] [--max-time MS] [--picture FILE.png]
$pad [--grid] [--json] [--quiet] [--verbose]
       $SIM --rank LEVEL SCRIPT... [--max-time MS] [--picture FILE.png] [--grid]
$pad [--json] [-j N]
       $SIM --check LEVEL"

# check_fatal LABEL EXPECTED_STDERR ARGS...
check_fatal() {
    local label=$1 expected=$2 status
    shift 2
    status=$(sim_run "$work" "$E2E_TMP/run" "$@")
    e2e_check_eq "$label: exit status" 1 "$status"
    e2e_check_eq "$label: stderr" "$expected" "$(cat "$E2E_TMP/run.err")"
    e2e_check_eq "$label: nothing on stdout" "" "$(cat "$E2E_TMP/run.out")"
}

# check_usage LABEL WHAT_IS_WRONG ARGS...: a bad command line, said on the first line, then the usage.
check_usage() {
    local label=$1 wrong=$2
    shift 2
    check_fatal "$label" "$SIM: $wrong
$usage" "$@"
}

check_usage "no arguments" "LEVEL and SCRIPT are required"
check_usage "level only" "SCRIPT is required" 1
check_usage "three positional arguments" "The following argument was not expected: extra" 1 forward.txt extra
check_usage "unknown option" "The following argument was not expected: --fast" 1 forward.txt --fast
max_time="--max-time: MS must be a whole number from 0 to 4294967295"
check_usage "max time without digits" "$max_time" 1 forward.txt --max-time soon
check_usage "negative max time" "$max_time" 1 forward.txt --max-time -10
check_usage "max time beyond 32 bits" "$max_time" 1 forward.txt --max-time 4294967296
check_usage "max time in hexadecimal" "$max_time" 1 forward.txt --max-time 0x10
check_usage "max time without value" "--max-time: 1 required MS missing" 1 forward.txt --max-time
check_usage "trace without file" "--trace: 1 required FILE missing" 1 forward.txt --trace
check_usage "trace twice" "--trace: At Most 1 required but received 2" 1 forward.txt --trace a.csv --trace b.csv
check_usage "picture without file" "--picture: 1 required FILE.png missing" 1 forward.txt --picture
check_usage "grid without picture" "--grid requires --picture" 1 forward.txt --grid
check_usage "json and verbose" "--json excludes --verbose" 1 forward.txt --json --verbose
check_usage "json and quiet" "--json excludes --quiet" 1 forward.txt --quiet --json
check_usage "quiet and verbose" "--quiet excludes --verbose" 1 forward.txt --quiet --verbose
check_usage "check without level" "--check: 1 required LEVEL missing" --check
check_usage "check with a script" "LEVEL excludes --check" --check 1 forward.txt
check_usage "check with a level argument too" "LEVEL excludes --check" 1 --check 1
check_usage "check with run options" "--trace excludes --check" --check 1 --trace trace.csv
check_usage "check with the report's options" "--json excludes --check" --check 1 --json
check_usage "check twice" "--check: At Most 1 required but received 2" --check 1 --check 2

# --help: on stdout, status 0, with the same usage and every option, whatever else is given.
for args in "--help" "-h" "1 forward.txt --help" "--check 1 --help"; do
    read -ra argv <<<"$args"
    status=$(sim_run "$work" "$E2E_TMP/help" "${argv[@]}")
    e2e_check_eq "help [$args]: status 0, nothing on stderr" "0 []" "$status [$(cat "$E2E_TMP/help.err")]"
    e2e_check_eq "help [$args]: the usage" "$usage" "$(grep -A4 '^usage: ' "$E2E_TMP/help.out")"
    for option in LEVEL SCRIPT "--trace FILE" "--max-time MS" "--picture FILE.png" --grid --json --quiet --verbose \
        --rank "-j N" "--check LEVEL" "-h,--help" --version; do
        grep -q "^  $option  " "$E2E_TMP/help.out" && e2e_pass "help [$args] explains $option" ||
            e2e_fail "help [$args] explains $option: $(cat "$E2E_TMP/help.out")"
    done
done
e2e_check_eq "help: what it is, first" \
    "Runs a driving script on a level without a window, exactly as the game drives it, and" \
    "$(head -n1 "$E2E_TMP/help.out")"
e2e_check_eq "help: the exit statuses, last" "1 an error or a bad command line." "$(tail -n1 "$E2E_TMP/help.out")"

# --version: the version of the newest changelog entry, on stdout, status 0, whatever else is given.
version=$(sed -n '1s/^zambrello (\(.*\)) .*/\1/p' "$E2E_SOURCE_DIR/packaging/changelog")
for args in "--version" "1 forward.txt --version" "--check 1 --version"; do
    read -ra argv <<<"$args"
    status=$(sim_run "$work" "$E2E_TMP/version" "${argv[@]}")
    e2e_check_eq "version [$args]: status 0, nothing on stderr" "0 []" "$status [$(cat "$E2E_TMP/version.err")]"
    e2e_check_eq "version [$args]" "zambrello-sim $version" "$(cat "$E2E_TMP/version.out")"
done

check_fatal "missing picture" "Error: Cannot load image: data/level07image.jpg" 7 forward.txt
cp "$work/data/level01image.jpg" "$work/data/level04image.jpg"
check_fatal "missing mask" "Error: Cannot load level 4 mask file data/level04mask.png" 4 forward.txt
/usr/bin/convert -size 159x120 xc:black "PNG24:$work/data/level05mask.png"
cp "$work/data/level01image.jpg" "$work/data/level05image.jpg"
check_fatal "mask one pixel narrower" \
    "$(printf 'Error: Level mask must be same size with level image!\nLevel 5 (data/level05mask.png) image: 160x120, mask: 159x120')" \
    5 forward.txt
/usr/bin/convert -size 160x120 xc:black -fill red -draw 'point 5,5' "PNG8:$work/data/level06mask.png"
cp "$work/data/level01image.jpg" "$work/data/level06image.jpg"
check_fatal "paletted mask" "Error: Level 6 mask file data/level06mask.png bits per pixel <= 8" 6 forward.txt
check_fatal "missing script" "File error: Cannot open no-such-script.txt" 1 no-such-script.txt
check_fatal "trace file cannot be created" "File error: Cannot create missing/trace.csv" \
    1 forward.txt --trace missing/trace.csv
check_fatal "trace file with an empty name" "File error: Cannot create " 1 forward.txt --trace ''
check_fatal "trace file named as a folder" "File error: Cannot create data/" 1 forward.txt --trace data/

# A picture needs the game's font for its caption, and a file it can create;
# both are found out before the run.
check_fatal "picture without a font" "Error: Cannot load font image: data/font.png" \
    1 forward.txt --picture run.png
e2e_check_eq "picture without a font: no file left" "" "$(ls "$work/run.png" 2>/dev/null)"
sim_add_font "$work"
check_fatal "picture file cannot be created" "File error: Cannot create missing/run.png" \
    1 forward.txt --picture missing/run.png
check_fatal "picture cannot be written" "File error: Cannot write /dev/full" 1 forward.txt --picture /dev/full

# A run out of memory ends with its message and status 1, not an abort, and
# leaves no file of its own: 16 MiB of "left" is 3.4 million commands, some
# 190 MB once parsed, past a limit of 120 MB of address space under which a
# one-line script runs.
if grep -qa __asan_init "$SIM"; then
    e2e_pass "out of memory: not tried, the sanitizer's shadow memory takes the address space a limit measures"
else
    awk 'BEGIN { for (bytes = 5; bytes <= 16 * 1024 * 1024; bytes += 5) print "left" }' >"$work/lefts.txt"
    listing=$(ls -A "$work")
    status=$(ulimit -v $((120 * 1024)) && sim_run "$work" "$E2E_TMP/oom" 1 forward.txt)
    e2e_check_eq "under the memory limit: a short script runs" "0 Finished in 00:00.81 (810 ms)" \
        "$status $(tail -n1 "$E2E_TMP/oom.out")"
    status=$(ulimit -v $((120 * 1024)) && sim_run "$work" "$E2E_TMP/oom" 1 lefts.txt --trace oom.csv)
    e2e_check_eq "out of memory: exit status" 1 "$status"
    e2e_check_eq "out of memory: stderr" "Error: Out of memory" "$(cat "$E2E_TMP/oom.err")"
    e2e_check_eq "out of memory: nothing on stdout" "" "$(cat "$E2E_TMP/oom.out")"
    e2e_check_eq "out of memory: no file left behind" "$listing" "$(ls -A "$work")"
    rm "$work/lefts.txt"
fi

# An output never replaces a file the run reads, nor the other output: it is
# refused before anything is written, however its path is spelled (another
# spelling, a link, a hard link), with status 1.
printf 'forward\n' >"$work/mine.txt"
ln -s mine.txt "$work/link.txt"
ln "$work/mine.txt" "$work/hard.txt"
mkdir "$work/sub"
printf '{"levels": {}}' >"$work/data/targets.json"
clash_cases=(
    # the command line|the message after "File error: "
    "--rank 1 mine.txt --picture mine.txt|--picture mine.txt is the same file as the script mine.txt"
    "1 mine.txt --picture ./mine.txt|--picture ./mine.txt is the same file as the script mine.txt"
    "1 mine.txt --trace sub/../mine.txt|--trace sub/../mine.txt is the same file as the script mine.txt"
    "1 mine.txt --trace link.txt|--trace link.txt is the same file as the script mine.txt"
    "1 link.txt --picture $work/hard.txt|--picture $work/hard.txt is the same file as the script link.txt"
    "--rank 1 forward.txt mine.txt --picture link.txt|--picture link.txt is the same file as the script mine.txt"
    "1 forward.txt --trace data/level01image.jpg|--trace data/level01image.jpg is the same file as the level picture data/level01image.jpg"
    "1 forward.txt --picture data/level01mask.png|--picture data/level01mask.png is the same file as the level mask data/level01mask.png"
    "1 forward.txt --trace ./data/targets.json|--trace ./data/targets.json is the same file as the targets file data/targets.json"
    "1 forward.txt --trace data/font.png|--trace data/font.png is the same file as the font data/font.png"
    "1 forward.txt --picture new.png --trace new.png|--trace new.png is the same file as --picture new.png"
    "1 forward.txt --picture sub/new.png --trace ./sub/new.png|--trace ./sub/new.png is the same file as --picture sub/new.png"
)
before=$(cd "$work" && find . -type f -exec md5sum {} + | sort)
for case in "${clash_cases[@]}"; do
    read -r -a arguments <<<"${case%%|*}"
    check_fatal "output clash [${case%%|*}]" "File error: ${case#*|}" "${arguments[@]}"
done
e2e_check_eq "output clashes: every file as it was, nothing new" "$before" \
    "$(cd "$work" && find . -type f -exec md5sum {} + | sort)"
e2e_check_eq "output clashes: the links still links" "mine.txt" "$(readlink "$work/link.txt")"
rm "$work/data/targets.json"

# Outputs are written beside their targets and put in place only when every
# one is complete: a run that fails on one output leaves an existing file
# of the other as it was, and no file of its own behind.
printf 'an old picture\n' >"$work/old.png"
printf 'an old trace\n' >"$work/old.csv"
listing=$(ls -A "$work")
check_fatal "trace cannot be created: the picture's file as it was" "File error: Cannot create missing/t.csv" \
    1 forward.txt --picture old.png --trace missing/t.csv
check_fatal "trace cannot be written: the picture's file as it was" "File error: Cannot write /dev/full" \
    1 forward.txt --picture old.png --trace /dev/full
check_fatal "picture cannot be written: the trace's file as it was" "File error: Cannot write /dev/full" \
    1 forward.txt --trace old.csv --picture /dev/full
e2e_check_eq "failed outputs: the old files as they were" "an old picture an old trace" \
    "$(cat "$work/old.png" "$work/old.csv" | tr '\n' ' ' | sed 's/ $//')"
e2e_check_eq "failed outputs: no file left behind" "$listing" "$(ls -A "$work")"

# Interrupted, the simulator leaves the old file and no file of its own: it
# removes what it was writing, then dies by the signal as a program should
# (not a crash: SIGINT is what Ctrl+C sends).
printf 'wait 2000000000\nforward\n' >"$work/long.txt"
listing=$(ls -A "$work")
(cd "$work" && exec env -u DISPLAY "$SIM" 1 long.txt --max-time 4000000000 --picture old.png) &
sim_pid=$!
for _ in $(seq 100); do
    compgen -G "$work/.old.png.*" >/dev/null && break
    sleep 0.1
done
e2e_check_eq "interrupted: writing beside the picture" "yes" "$(compgen -G "$work/.old.png.*" >/dev/null && echo yes)"
kill -INT "$sim_pid"
status=0
wait "$sim_pid" || status=$?
e2e_check_eq "interrupted: dies by SIGINT" 130 "$status"
e2e_check_eq "interrupted: the old picture as it was" "an old picture" "$(cat "$work/old.png")"
e2e_check_eq "interrupted: no file left behind" "$listing" "$(ls -A "$work")"

# The check loads the level as the game does, with the game's messages.
check_fatal "check: missing picture" "Error: Cannot load image: data/level07image.jpg" --check 7
check_fatal "check: missing mask" "Error: Cannot load level 4 mask file data/level04mask.png" --check 4
check_fatal "check: paletted mask" "Error: Level 6 mask file data/level06mask.png bits per pixel <= 8" --check 6

e2e_finish
