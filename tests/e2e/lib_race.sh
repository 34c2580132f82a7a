# lib_race.sh -- helpers of the race end-to-end tests: a game folder, the simulator's finish time,
# reference frames drawn by the game's own race screen, and pixel checks of screenshots
#
# Source it after lib_e2e.sh. Regions are "X Y W H" in window pixels:
# RACE_CLOCK the run clock (bottom right), RACE_CORNER the bottom-left corner
# where "Finished!" or the destination shows, RACE_TITLE the glowing title,
# whose colour follows the run time.
# The variables below are for the scripts that source this file.
# shellcheck shell=bash disable=SC2034

RACE_CLOCK="676 560 124 32"
RACE_CORNER="28 540 150 52"
RACE_TITLE="0 0 200 30"
RACE_PIXELS=$E2E_SOURCE_DIR/tests/e2e/race_pixels.py
RACE_FRAME_SHOT=$E2E_BUILD_DIR/race-frame-shot
RACE_SIM=$E2E_BUILD_DIR/zambrello-sim

[ -x "$RACE_FRAME_SHOT" ] || e2e_abort "no race-frame-shot in $E2E_BUILD_DIR; build it first"
[ -x "$RACE_SIM" ] || e2e_abort "no zambrello-sim in $E2E_BUILD_DIR; build it first"

# race_make_game DIR SCRIPT: a game folder with the shipped data/ and SCRIPT as DIR/route.txt.
race_make_game() {
    mkdir -p "$1"
    cp -r "$E2E_SOURCE_DIR/data" "$1/data"
    cp "$2" "$1/route.txt"
}

# race_sim_finish_ms DIR SCRIPT: the run time (ms) at which zambrello-sim finishes the script on level 1.
race_sim_finish_ms() {
    (cd "$1" && e2e_run_program "$RACE_SIM" 1 "$2") | sed -n 's/^Finished in .* (\([0-9]*\) ms)$/\1/p'
}

# race_reference DIR SCRIPT CLOCK_MS OUT: the race screen's frame for level 1 with
# the car at the start and the clock at CLOCK_MS, drawn by the game's own code.
race_reference() {
    (cd "$1" && e2e_run_program "$RACE_FRAME_SHOT" 1 "$2" "$3" "$4") || e2e_abort "race-frame-shot failed for $3 ms"
}

# race_prepare_level1 DIR: a game folder with level 1's example script as
# route.txt; sets RACE_FINISH_MS to the simulator's finish time and draws the
# reference frame for it into $E2E_TMP/at_finish.ppm.
race_prepare_level1() {
    race_make_game "$1" "$E2E_SOURCE_DIR/examples/level01.txt"
    RACE_FINISH_MS=$(race_sim_finish_ms "$1" route.txt)
    [ -n "$RACE_FINISH_MS" ] || e2e_abort "zambrello-sim does not finish level 1 with its example script"
    race_reference "$1" route.txt "$RACE_FINISH_MS" "$E2E_TMP/at_finish.ppm"
}

# race_start DIR: starts level 1 with route.txt in DIR (stdout and stderr in
# $E2E_TMP/game.out and .err) and sets RACE_WINDOW once its window shows.
race_start() {
    e2e_start_game "$1" "$E2E_TMP/game" 1 route.txt
    RACE_WINDOW=$(e2e_wait_window "$E2E_GAME_PID")
    [ -n "$RACE_WINDOW" ] || e2e_abort "no game window: $(cat "$E2E_TMP/game.err")"
}

# race_count FILE REGION R G B: pixels of the region within 4 of the colour.
race_count() {
    local file=$1 region=$2
    shift 2
    # shellcheck disable=SC2086
    /usr/bin/python3 "$RACE_PIXELS" count "$file" $region "$@" 4
}

# "Finished!" is light green (0.5, 1, 0.5); the destination text light red (1, 0.5, 0.5).
race_green_pixels() { race_count "$1" "$RACE_CORNER" 128 255 128; }
race_red_pixels() { race_count "$1" "$RACE_CORNER" 255 128 128; }

# race_differ A B REGION [EXCEPT_REGION...]: pixels of the region that differ.
race_differ() {
    local a=$1 b=$2 region=$3 except=()
    shift 3
    for rect in "$@"; do
        # shellcheck disable=SC2206
        except+=(--except $rect)
    done
    # shellcheck disable=SC2086
    /usr/bin/python3 "$RACE_PIXELS" differ "$a" "$b" $region "${except[@]}"
}

# race_wait_finished WINDOW FILE SECONDS: screenshots the window until "Finished!"
# shows, keeping the last screenshot in FILE; non-zero after SECONDS or once
# the game (E2E_GAME_PID) has ended.
race_wait_finished() {
    local window=$1 file=$2 limit=$(($3 * 4)) waited=0
    while [ "$waited" -lt "$limit" ]; do
        e2e_game_ended && return 1
        if e2e_screenshot "$window" "$file" && [ "$(race_green_pixels "$file")" -ge 20 ]; then
            return 0
        fi
        sleep 0.25
        waited=$((waited + 1))
    done
    return 1
}
