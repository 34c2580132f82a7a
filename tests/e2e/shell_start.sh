# shell_start.sh -- a good command line opens the titled 800x600 window; Escape ends with status 0
# shellcheck shell=bash
source "$(dirname "$0")/lib_e2e.sh" "$@"

work=$E2E_TMP/game
e2e_make_fixture "$work"
mkdir -p "$work/scripts"
cp "$work/script.txt" "$work/scripts/run 1.txt"
# A path far longer than a 512-character caption buffer.
long_dir=scripts
for part in 1 2 3 4 5; do
    long_dir=$long_dir/$(printf "folder${part}_%.0s" $(seq 1 20))
done
mkdir -p "$work/$long_dir"
cp "$work/script.txt" "$work/$long_dir/script.txt"

# Starts the game, checks the title and the first frame, presses Escape.
# Arguments: a label, then the arguments after the program path.
check_started() {
    local label=$1 script=$3 window
    shift
    e2e_start_game "$work" "$E2E_TMP/run" "$@"
    window=$(e2e_wait_window "$E2E_GAME_PID")
    if [ -z "$window" ]; then
        e2e_fail "$label: no window; stderr: $(cat "$E2E_TMP/run.err")"
        return
    fi
    e2e_check_eq "$label: window title" "$script - Zambrello" "$(e2e_window_title "$window")"
    if e2e_wait_drawn "$window" "$E2E_TMP/shot.png"; then
        e2e_check_eq "$label: window size" "800x600" "$(/usr/bin/convert "$E2E_TMP/shot.png" -format '%wx%h' info:)"
        # The fixture's picture is #3060a0 here, clear of the race display.
        e2e_check_eq "$label: the level picture is shown" 1 "$(/usr/bin/convert "$E2E_TMP/shot.png" \
            -format '%[fx:abs(p{400,120}.r-0x30/255)<0.06 && abs(p{400,120}.g-0x60/255)<0.06 && abs(p{400,120}.b-0xa0/255)<0.06]' info:)"
    else
        e2e_fail "$label: no frame was drawn"
    fi
    e2e_keys "$window" Escape
    e2e_wait_exit "$E2E_GAME_PID"
    e2e_check_eq "$label: exit status after Escape" 0 "$E2E_EXIT_STATUS"
    e2e_check_eq "$label: nothing on stderr" "" "$(cat "$E2E_TMP/run.err")"
}

check_started "plain" 1 script.txt
check_started "path as typed, with dots and a space" 1 "./scripts/../scripts/run 1.txt"
check_started "absolute path" 1 "$work/script.txt"
check_started "a third argument is ignored" 1 script.txt --windowed
check_started "level with leading zero and spaces" " 01" script.txt
check_started "path longer than 512 characters" 1 "$long_dir/script.txt"

# A level argument that is not a number asks for level 0, which the fixture lacks.
e2e_run_game "$work" "$E2E_TMP/word" first script.txt
e2e_check_eq "level word: exit status" 1 "$E2E_EXIT_STATUS"
e2e_check_eq "level word: level 0 was asked for" "Error: Cannot load image: data/level00image.jpg" \
    "$(cat "$E2E_TMP/word.err")"

e2e_finish
