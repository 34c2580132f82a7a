# badfiles_game.sh -- the game on bad and unusual level, font, car and script files: each either
# plays to the finish, at the time zambrello-sim gives, or ends with its message and status 1
# shellcheck shell=bash
source "$(dirname "$0")/lib_e2e.sh" "$@"
source "$(dirname "$0")/lib_race.sh"
source "$(dirname "$0")/lib_badfiles.sh"

work=$E2E_TMP/game
badfiles_make_folder "$work"

# The game on each playable level: "Finished!" shows, the clock stands at the
# simulator's finish time (drawn for comparison by the game's own race screen;
# only where the picture covers the clock), Escape ends it with status 0.
for case in "${BADFILES_PLAYING[@]}"; do
    IFS='|' read -r level what <<<"$case"
    finish_ms=$( (cd "$work" && e2e_run_program "$RACE_SIM" "$level" forward.txt) | sed -n 's/^Finished in .* (\([0-9]*\) ms)$/\1/p')
    if [ -z "$finish_ms" ]; then
        e2e_fail "$what: the simulator does not finish it"
        continue
    fi
    e2e_start_game "$work" "$E2E_TMP/run$level" "$level" forward.txt
    window=$(e2e_wait_window "$E2E_GAME_PID")
    if [ -z "$window" ]; then
        e2e_fail "$what: no window ($(cat "$E2E_TMP/run$level.err"))"
        continue
    fi
    shot=$E2E_TMP/finished$level.png
    if race_wait_finished "$window" "$shot" 60; then
        e2e_pass "$what: \"Finished!\" shows"
        if [ "$level" != "$BADFILES_SMALL_LEVEL" ]; then
            (cd "$work" && e2e_run_program "$RACE_FRAME_SHOT" "$level" forward.txt "$finish_ms" "$E2E_TMP/reference$level.ppm")
            e2e_check_eq "$what: the clock shows $finish_ms ms" 0 \
                "$(race_differ "$shot" "$E2E_TMP/reference$level.ppm" "$RACE_CLOCK")"
        fi
    else
        e2e_fail "$what: no \"Finished!\" within 60 s"
    fi
    e2e_keys "$window" Escape
    e2e_wait_exit "$E2E_GAME_PID" 20 >/dev/null
    e2e_check_eq "$what: Escape ends the game" 0 "$E2E_EXIT_STATUS"
    e2e_check_eq "$what: no message" "" "$(cat "$E2E_TMP/run$level.err")"
done

# check_fatal WHAT FOLDER EXPECTED_LAST_LINE ARGS...: status 1 and the message
# as the last line on stderr (libpng writes its own complaint before it).
check_fatal() {
    local what=$1 folder=$2 expected=$3
    shift 3
    e2e_run_game "$folder" "$E2E_TMP/fatal" "$@" >/dev/null
    e2e_check_eq "$what: exit status" 1 "$E2E_EXIT_STATUS"
    e2e_check_eq "$what: message" "$expected" "$(tail -n1 "$E2E_TMP/fatal.err")"
}

for case in "${BADFILES_FATAL[@]}"; do
    IFS='|' read -r level what message <<<"$case"
    check_fatal "$what" "$work" "$message" "$level" forward.txt
done

mkdir "$work/scripts"
check_fatal "script path that is a directory" "$work" "File error: Cannot open scripts (not a regular file)" 1 scripts
check_fatal "script whose reads fail" "$work" "File error: Cannot open /proc/self/mem" 1 /proc/self/mem
# A FIFO without a writer would block the game, /dev/zero would fill the memory.
mkfifo "$work/fifo.txt"
check_fatal "script that is a FIFO" "$work" "File error: Cannot open fifo.txt (not a regular file)" 1 fifo.txt
check_fatal "script that is /dev/zero" "$work" "File error: Cannot open /dev/zero (not a regular file)" 1 /dev/zero
truncate -s $((16 * 1024 * 1024 + 1)) "$work/huge.txt"
check_fatal "script past 16 MiB" "$work" "File error: Cannot open huge.txt (larger than 16 MiB)" 1 huge.txt
rm "$work/fifo.txt" "$work/huge.txt"

# The font and the car picture are the same for every level: one folder each.
short_font=$E2E_TMP/short_font
cp -r "$work" "$short_font"
/usr/bin/convert -size 16x15 xc:white "PNG24:$short_font/data/font.png"
check_fatal "font strip shorter than one cell" "$short_font" "Error: No characters in font" 1 forward.txt
empty_font=$E2E_TMP/empty_font
cp -r "$work" "$empty_font"
: >"$empty_font/data/font.png"
check_fatal "zero-byte font strip" "$empty_font" "Error: Cannot load font image: data/font.png" 1 forward.txt
empty_car=$E2E_TMP/empty_car
cp -r "$work" "$empty_car"
: >"$empty_car/data/vehicle.png"
check_fatal "zero-byte car picture" "$empty_car" "Error: Cannot load image: data/vehicle.png" 1 forward.txt
fifo_car=$E2E_TMP/fifo_car
cp -r "$work" "$fifo_car"
rm "$fifo_car/data/vehicle.png"
mkfifo "$fifo_car/data/vehicle.png"
check_fatal "car picture that is a FIFO" "$fifo_car" \
    "Error: Cannot load image: data/vehicle.png (not a regular file)" 1 forward.txt
huge_font=$E2E_TMP/huge_font
cp -r "$work" "$huge_font"
truncate -s 65M "$huge_font/data/font.png"
check_fatal "font strip padded to 65 MiB" "$huge_font" \
    "Error: Cannot load font image: data/font.png (larger than 64 MiB)" 1 forward.txt

e2e_finish
