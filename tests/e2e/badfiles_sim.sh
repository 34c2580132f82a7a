# badfiles_sim.sh -- zambrello-sim on bad and unusual level, font and script files: each either
# plays as the well-made level does or ends with its message and status 1
# shellcheck shell=bash
source "$(dirname "$0")/lib_e2e.sh" "$@"
source "$(dirname "$0")/lib_sim.sh"
source "$(dirname "$0")/lib_badfiles.sh"

work=$E2E_TMP/game
badfiles_make_folder "$work"

# finish_ms LEVEL: the run time of the finish, or the simulator's status and output.
finish_ms() {
    local status
    status=$(sim_run "$work" "$E2E_TMP/run" "$1" forward.txt)
    sed -n 's/^Finished in .* (\([0-9]*\) ms)$/\1/p' "$E2E_TMP/run.out" | grep . ||
        echo "status $status: $(cat "$E2E_TMP/run.out" "$E2E_TMP/run.err")"
}

reference_ms=$(finish_ms 1)
[[ "$reference_ms" =~ ^[0-9]+$ ]] || e2e_abort "the reference level does not finish: $reference_ms"
for case in "${BADFILES_PLAYING[@]}"; do
    IFS='|' read -r level what <<<"$case"
    ms=$(finish_ms "$level")
    if [ "$level" == "$BADFILES_SMALL_LEVEL" ]; then
        [[ "$ms" =~ ^[0-9]+$ ]] && e2e_pass "$what: finishes in $ms ms" || e2e_fail "$what: $ms"
    else
        e2e_check_eq "$what: finishes as the reference level does" "$reference_ms" "$ms"
    fi
    e2e_check_eq "$what: no message" "" "$(cat "$E2E_TMP/run.err")"
done

# check_fatal WHAT EXPECTED_LAST_LINE ARGS...: status 1 and the message as the
# last line on stderr (libpng writes its own complaint before it).
check_fatal() {
    local what=$1 expected=$2 status
    shift 2
    status=$(sim_run "$work" "$E2E_TMP/run" "$@")
    e2e_check_eq "$what: exit status" 1 "$status"
    e2e_check_eq "$what: message" "$expected" "$(tail -n1 "$E2E_TMP/run.err")"
    e2e_check_eq "$what: nothing on stdout" "" "$(cat "$E2E_TMP/run.out")"
}

for case in "${BADFILES_FATAL[@]}"; do
    IFS='|' read -r level what message <<<"$case"
    check_fatal "$what" "$message" "$level" forward.txt
    check_fatal "$what, checked" "$message" --check "$level"
done

mkdir "$work/scripts"
check_fatal "script path that is a directory" "File error: Cannot open scripts (not a regular file)" 1 scripts
check_fatal "script whose reads fail" "File error: Cannot open /proc/self/mem" 1 /proc/self/mem
# A FIFO without a writer would block the read, /dev/zero would fill the memory.
mkfifo "$work/fifo.txt"
check_fatal "script that is a FIFO" "File error: Cannot open fifo.txt (not a regular file)" 1 fifo.txt
check_fatal "script that is /dev/zero" "File error: Cannot open /dev/zero (not a regular file)" 1 /dev/zero
truncate -s $((16 * 1024 * 1024 + 1)) "$work/huge.txt"
check_fatal "script past 16 MiB" "File error: Cannot open huge.txt (larger than 16 MiB)" 1 huge.txt
rm "$work/fifo.txt" "$work/huge.txt"

# The run picture draws its caption with the game's font strip.
/usr/bin/convert -size 16x15 xc:white "PNG24:$work/data/font.png"
check_fatal "font strip shorter than one cell" "Error: No characters in font" 1 forward.txt --picture run.png
: >"$work/data/font.png"
check_fatal "zero-byte font strip" "Error: Cannot load font image: data/font.png" 1 forward.txt --picture run.png
ln -sf /dev/zero "$work/data/font.png"
check_fatal "font strip that is a link to /dev/zero" "Error: Cannot load font image: data/font.png (not a regular file)" \
    1 forward.txt --picture run.png

e2e_finish
