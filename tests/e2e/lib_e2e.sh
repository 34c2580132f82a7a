# lib_e2e.sh -- shared helpers of the end-to-end tests: a private X display, a tiny game
# fixture, windows, keys, screenshots and exit statuses of the real binary
#
# Source it from a test script with the script's own arguments:
#     source "$(dirname "$0")/lib_e2e.sh" "$@"      # BUILD_DIR SOURCE_DIR
# It sets E2E_BUILD_DIR, E2E_SOURCE_DIR, E2E_GAME (the zambrello binary) and
# E2E_TMP (a scratch folder removed at exit), exports ZAMBRELLO_NO_DIALOG=1,
# and starts a private Xvfb (so tests running side by side never share a
# keyboard focus) with DISPLAY pointing at it. Everything started through
# these helpers is stopped at exit.
#
# Checks record failures and go on; end the script with e2e_finish, which
# exits 1 if any check failed or any of our programs crashed.
#
# Crashes: every exit status the helpers collect from one of our programs (the
# game, the simulator, the test tools run through e2e_run_program) is looked
# at, and a death by a signal is a crash whether or not the test checks that
# status: it is said on stderr, fails the script and, when ZAMBRELLO_CRASH_DIR
# names a folder (tools/run_ctest.sh sets it), leaves a record there that fails
# the CI run even if the test passes when run again. The one signal not
# counted is the KILL a helper sends at its own time limit. Every wait helper
# returns as soon as the game it waits on has ended (E2E_GAME_PID for those
# that take a window), so a crashed game never leaves a test waiting.
# shellcheck shell=bash

set -u

E2E_BUILD_DIR=$(cd "${1:?usage: $0 BUILD_DIR SOURCE_DIR}" && pwd)
E2E_SOURCE_DIR=$(cd "${2:?usage: $0 BUILD_DIR SOURCE_DIR}" && pwd)
E2E_GAME=$E2E_BUILD_DIR/zambrello
E2E_TMP=$(mktemp -d /tmp/zambrello-e2e.XXXXXX)
# The test's name in crash records: CTest's, which tests/CMakeLists.txt passes in.
E2E_TEST_NAME=${ZAMBRELLO_TEST_NAME:-e2e.$(basename "$0" .sh)}
E2E_CRASHES=$E2E_TMP/crashes
mkdir "$E2E_CRASHES"
E2E_FAILURES=0
E2E_PIDS=()
# The program name of each tracked process that is one of ours.
declare -A E2E_PROGRAM=()
export ZAMBRELLO_NO_DIALOG=1
unset SDL_AUDIODRIVER
# A crash leaves a core where the kernel's core_pattern says (a plain name puts
# it in the crashed program's working folder: a folder under E2E_TMP, or the
# test's own): its stacks are printed with the crash (e2e_note_status).
ulimit -c unlimited 2>/dev/null
: >"$E2E_TMP/started"

e2e_cleanup() {
    local pid
    e2e_collect_ended
    for pid in "${E2E_PIDS[@]}"; do
        kill -KILL "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    done
    rm -rf "$E2E_TMP"
}
trap e2e_cleanup EXIT

# e2e_track PID [PROGRAM]: remembers a background process so that it is
# stopped at exit; with PROGRAM it is one of ours, whose exit status is noted
# (e2e_note_status) if it ends by itself.
e2e_track() {
    E2E_PIDS+=("$1")
    [ -z "${2:-}" ] || E2E_PROGRAM[$1]=$2
}

# e2e_untrack PID: forgets a process that has been waited for, so that its
# number, free again, is never killed at exit.
e2e_untrack() {
    local pid kept=()
    for pid in "${E2E_PIDS[@]}"; do
        [ "$pid" == "$1" ] || kept+=("$pid")
    done
    E2E_PIDS=("${kept[@]}")
    unset "E2E_PROGRAM[$1]"
}

# e2e_running PID: whether the process is there and has not ended (a zombie has).
e2e_running() {
    local stat state
    read -r stat 2>/dev/null <"/proc/$1/stat" || return 1
    state=${stat##*) }  # the name in brackets may hold blanks
    state=${state%% *}
    [ "$state" != Z ] && [ "$state" != X ]
}

# e2e_game_ended: whether the game last started (E2E_GAME_PID) has ended; the
# helpers that wait on one of its windows stop waiting then.
e2e_game_ended() { [ -n "${E2E_GAME_PID:-}" ] && ! e2e_running "$E2E_GAME_PID"; }

# e2e_note_status PROGRAM STATUS: a status above 128 is a death by signal
# STATUS - 128 (none of our programs exits with such a number, and a time-out
# of sim_run's is 124): says so on stderr and leaves a crash record "TEST:
# PROGRAM died by SIGNAL", one file each, in this script's own folder (for
# e2e_finish; subshells write there too) and in ZAMBRELLO_CRASH_DIR if set.
e2e_note_status() {
    local program=$1 status=$2 signal record
    [[ "$status" =~ ^[0-9]+$ ]] && [ "$status" -gt 128 ] || return 0
    signal=$(kill -l $((status - 128)) 2>/dev/null) && signal=SIG$signal || signal="signal $((status - 128))"
    record="$E2E_TEST_NAME: $program died by $signal"
    echo "CRASH: $record" >&2
    e2e_print_core_stacks "$program"
    echo "$record" >"$(mktemp "$E2E_CRASHES/crash.XXXXXX")"
    if [ -n "${ZAMBRELLO_CRASH_DIR:-}" ]; then
        echo "$record" >"$(mktemp "$ZAMBRELLO_CRASH_DIR/crash.XXXXXX")"
    fi
}

# e2e_print_core_stacks PROGRAM: prints the stacks of every thread from each
# core file this script's programs left (one of our programs in E2E_BUILD_DIR),
# then removes it.
e2e_print_core_stacks() {
    local core
    while read -r core; do
        echo "Stacks from $core:" >&2
        timeout 60 gdb -batch -nx -ex 'thread apply all bt' "$E2E_BUILD_DIR/$1" "$core" >&2 2>&1
        rm -f "$core"
    done < <(find "$E2E_TMP" "$PWD" -maxdepth 3 -type f \( -name core -o -name 'core.[0-9]*' \) \
        -newer "$E2E_TMP/started" 2>/dev/null | sort -u)
}

# e2e_collect_ended: waits for each of our tracked programs that has ended by
# itself and notes its status: a game that died while the script looked at
# something else still counts.
e2e_collect_ended() {
    local pid status
    for pid in "${!E2E_PROGRAM[@]}"; do
        e2e_running "$pid" && continue
        status=0
        wait "$pid" 2>/dev/null || status=$?
        e2e_note_status "${E2E_PROGRAM[$pid]}" "$status"
        e2e_untrack "$pid"
    done
}

# e2e_run_program PROGRAM ARGS...: runs one of our binaries in the foreground,
# for a script that runs one directly, and returns its exit status, noted as
# e2e_note_status does: (cd "$dir" && e2e_run_program "$RACE_SIM" 1 route.txt).
e2e_run_program() {
    local status=0
    "$@" || status=$?
    e2e_note_status "$(basename "$1")" "$status"
    return "$status"
}

e2e_fail() {
    echo "FAIL: $*" >&2
    E2E_FAILURES=$((E2E_FAILURES + 1))
}

e2e_pass() { echo "ok: $*"; }

# e2e_check_eq WHAT EXPECTED ACTUAL
e2e_check_eq() {
    if [ "$2" == "$3" ]; then
        e2e_pass "$1"
    else
        e2e_fail "$1: expected [$2], got [$3]"
    fi
}

# Stops the script at once: for a state in which the remaining checks make no sense.
e2e_abort() {
    e2e_fail "$*"
    exit 1
}

e2e_finish() {
    local crashes
    e2e_collect_ended
    crashes=$(find "$E2E_CRASHES" -type f | wc -l)
    if [ "$E2E_FAILURES" -ne 0 ] || [ "$crashes" -ne 0 ]; then
        [ "$E2E_FAILURES" -eq 0 ] || echo "$E2E_FAILURES check(s) failed" >&2
        [ "$crashes" -eq 0 ] || echo "$crashes crash(es): $(cat "$E2E_CRASHES"/*)" >&2
        exit 1
    fi
    echo "all checks passed"
    exit 0
}

# Starts a private Xvfb on a free display and points DISPLAY at it. -noreset:
# an X server resets when its last client leaves, and a game started during
# the reset cannot connect (it then ends as if there were no display).
e2e_start_display() {
    local number_file=$E2E_TMP/display-number waited=0
    : >"$number_file"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$number_file" >"$E2E_TMP/xvfb.log" 2>&1 &
    e2e_track $!
    while [ ! -s "$number_file" ]; do
        sleep 0.1
        waited=$((waited + 1))
        [ "$waited" -lt 100 ] || e2e_abort "Xvfb did not start: $(cat "$E2E_TMP/xvfb.log")"
    done
    DISPLAY=":$(head -n1 "$number_file")"
    export DISPLAY
}

# e2e_make_fixture DIR: the smallest game folder that starts level 1: an
# 800x600 picture, its mask (white walls round the edge, start at (100, 300)
# facing right, a red goal), the car, a font strip of 101 16-pixel cells with
# ink of varying width, and DIR/script.txt.
e2e_make_fixture() {
    local dir=$1 cell draws=()
    mkdir -p "$dir/data"
    /usr/bin/convert -size 800x600 xc:'#3060a0' -fill '#d0a040' -draw 'rectangle 200,150 600,450' \
        -quality 95 "$dir/data/level01image.jpg"
    /usr/bin/convert -size 800x600 xc:black +antialias -fill white \
        -draw 'rectangle 0,0 799,9' -draw 'rectangle 0,590 799,599' \
        -draw 'rectangle 0,0 9,599' -draw 'rectangle 790,0 799,599' \
        -fill red -draw 'rectangle 700,200 720,400' \
        -fill blue -draw 'point 100,300' -fill magenta -draw 'point 80,300' \
        "PNG24:$dir/data/level01mask.png"
    /usr/bin/convert -size 16x32 xc:none +antialias -fill '#e02020' -draw 'rectangle 2,0 13,31' \
        "PNG32:$dir/data/vehicle.png"
    for cell in $(seq 1 100); do  # cell 0, the space, stays empty
        draws+=(-draw "rectangle 2,$((cell * 16 + 2)) $((3 + cell % 10)),$((cell * 16 + 13))")
    done
    /usr/bin/convert -size 16x1616 xc:none +antialias -fill white "${draws[@]}" "PNG32:$dir/data/font.png"
    printf 'forward\nwait 1000\nbrake\n' >"$dir/script.txt"
}

# e2e_start_game DIR OUT_PREFIX ARGS...: starts the game in working folder DIR
# with stdout and stderr in OUT_PREFIX.out and OUT_PREFIX.err; sets E2E_GAME_PID.
e2e_start_game() {
    local dir=$1 prefix=$2
    shift 2
    (cd "$dir" && exec "$E2E_GAME" "$@") >"$prefix.out" 2>"$prefix.err" &
    E2E_GAME_PID=$!
    e2e_track "$E2E_GAME_PID" "$(basename "$E2E_GAME")"
}

# e2e_run_game DIR OUT_PREFIX ARGS...: runs the game to its end (60 s at most)
# and sets (and prints) E2E_EXIT_STATUS as e2e_wait_exit does.
e2e_run_game() {
    e2e_start_game "$@"
    e2e_wait_exit "$E2E_GAME_PID" 60
}

# e2e_wait_exit PID [SECONDS]: waits for a process started by this shell to end,
# sets E2E_EXIT_STATUS to its exit status, notes it (e2e_note_status) and
# prints it too; after SECONDS (default 20) kills it and gives "timeout". Not
# for use inside $(...): a subshell cannot collect the status of its parent's
# children.
e2e_wait_exit() {
    local pid=$1 limit=$((${2:-20} * 10)) waited=0
    while e2e_running "$pid"; do
        if [ "$waited" -ge "$limit" ]; then
            kill -KILL "$pid" 2>/dev/null
            wait "$pid" 2>/dev/null
            e2e_untrack "$pid"
            E2E_EXIT_STATUS=timeout
            echo "$E2E_EXIT_STATUS"
            return
        fi
        sleep 0.1
        waited=$((waited + 1))
    done
    wait "$pid"
    E2E_EXIT_STATUS=$?
    e2e_note_status "${E2E_PROGRAM[$pid]:-process $pid}" "$E2E_EXIT_STATUS"
    e2e_untrack "$pid"
    echo "$E2E_EXIT_STATUS"
}

# e2e_wait_window PID [SECONDS]: prints the id of the first visible window of
# the process once it is mapped; prints nothing after SECONDS (default 30) or
# once the process has ended.
e2e_wait_window() {
    local pid=$1 limit=$((${2:-30} * 10)) waited=0 window
    while [ "$waited" -lt "$limit" ]; do
        window=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n1)
        if [ -n "$window" ]; then
            echo "$window"
            return
        fi
        e2e_running "$pid" || return
        sleep 0.1
        waited=$((waited + 1))
    done
}

# e2e_wait_window_title TITLE [SECONDS]: prints the id of the first visible
# window whose title is exactly TITLE; prints nothing after SECONDS (default
# 30) or once the game (E2E_GAME_PID) has ended.
e2e_wait_window_title() {
    local title=$1 limit=$((${2:-30} * 10)) waited=0 window
    while [ "$waited" -lt "$limit" ]; do
        for window in $(xdotool search --onlyvisible --name '' 2>/dev/null); do
            if [ "$(xdotool getwindowname "$window" 2>/dev/null)" == "$title" ]; then
                echo "$window"
                return
            fi
        done
        e2e_game_ended && return
        sleep 0.1
        waited=$((waited + 1))
    done
}

# e2e_window_title WINDOW
e2e_window_title() { xdotool getwindowname "$1"; }

# e2e_screenshot WINDOW FILE: the window's pixels as a PNG. Fails after 20 s,
# or at once when the game (E2E_GAME_PID) has ended: import waits for a mouse
# click when its window is gone.
e2e_screenshot() {
    local importer
    timeout 20 /usr/bin/import -window "$1" "$2" 2>/dev/null &
    importer=$!
    while e2e_running "$importer"; do
        if e2e_game_ended; then
            kill "$importer" 2>/dev/null
            wait "$importer" 2>/dev/null
            return 1
        fi
        sleep 0.05
    done
    wait "$importer"
}

# e2e_pixel FILE X Y: prints the pixel as "R,G,B" (0 to 255).
e2e_pixel() {
    /usr/bin/convert "$1" -format "%[fx:int(255*p{$2,$3}.r+0.5)],%[fx:int(255*p{$2,$3}.g+0.5)],%[fx:int(255*p{$2,$3}.b+0.5)]" info:
}

# e2e_wait_drawn WINDOW FILE [SECONDS]: waits until the window shows a frame
# (its screenshot is no longer all black), keeping the last screenshot in FILE.
# Returns non-zero on timeout or once the game (E2E_GAME_PID) has ended.
e2e_wait_drawn() {
    local window=$1 file=$2 limit=$((${3:-30} * 2)) waited=0 brightest
    while [ "$waited" -lt "$limit" ]; do
        e2e_game_ended && return 1
        if e2e_screenshot "$window" "$file"; then
            brightest=$(/usr/bin/convert "$file" -format '%[fx:maxima.intensity > 0.05]' info: 2>/dev/null)
            [ "$brightest" == 1 ] && return 0
        fi
        sleep 0.5
        waited=$((waited + 1))
    done
    return 1
}

# e2e_keys WINDOW KEY...: gives the window the keyboard focus and presses the
# keys through the XTEST extension, as a real keyboard would. Wait for the
# first frame (e2e_wait_drawn) before pressing: SDL reads events while it opens
# the window, before the game's key filter is installed.
e2e_keys() {
    local window=$1
    shift
    xdotool windowfocus --sync "$window" key --delay 50 "$@"
}

# e2e_key_down WINDOW KEY / e2e_key_up WINDOW KEY: hold and release one key.
e2e_key_down() { xdotool windowfocus --sync "$1" keydown "$2"; }
e2e_key_up() { xdotool windowfocus --sync "$1" keyup "$2"; }

# e2e_mouse_burst WINDOW COUNT: moves the pointer COUNT times over the window
# in one xdotool run, one motion event each.
e2e_mouse_burst() {
    local window=$1 count=$2 i moves=()
    for ((i = 0; i < count; i++)); do
        moves+=(mousemove --window "$window" $((20 + i % 700)) $((20 + (i * 7) % 500)))
    done
    xdotool "${moves[@]}"
}

# e2e_send_close WINDOW: the window manager's close request (WM_DELETE_WINDOW).
e2e_send_close() { /usr/bin/python3 "$E2E_SOURCE_DIR/tests/e2e/send_close_request.py" "$1"; }

# e2e_watch_window_creation LOG: records the creation of every window on the
# display in LOG until the script ends; e2e_windows_created LOG counts them.
e2e_watch_window_creation() {
    stdbuf -oL xev -root -event substructure >"$1" 2>&1 &
    e2e_track $!
    sleep 0.5  # xev selects its events once it has connected
}
e2e_windows_created() { grep -c '^CreateNotify' "$1"; }

[ -x "$E2E_GAME" ] || e2e_abort "no game binary at $E2E_GAME; build it first"
e2e_start_display
