# e2e_helpers_test.sh -- the end-to-end helpers record every death by a signal of a program they run,
# and stop waiting as soon as the game they wait on has ended
#
# Usage: bash e2e_helpers_test.sh BUILD_DIR SOURCE_DIR
# Stand-in programs take the place of the game and the simulator: they die by
# a signal, exit 1 or sleep. The crashes here are deliberate, so the records go to
# a folder of this test's own instead of the CI run's.
# shellcheck shell=bash
source "$2/tests/e2e/lib_e2e.sh" "$@"
source "$E2E_SOURCE_DIR/tests/e2e/lib_race.sh"
source "$E2E_SOURCE_DIR/tests/e2e/lib_sim.sh"

export ZAMBRELLO_CRASH_DIR=$E2E_TMP/ci-records
mkdir "$ZAMBRELLO_CRASH_DIR"
bin=$E2E_TMP/bin
mkdir "$bin"
printf '#!/bin/sh\nkill -SEGV $$\n' >"$bin/crash-at-once"
printf '#!/bin/sh\nsleep 1\nkill -ABRT $$\n' >"$bin/crash-in-a-second"
printf '#!/bin/sh\nexit 1\n' >"$bin/exit-one"
printf '#!/bin/sh\nexec sleep 600\n' >"$bin/sleeper"
chmod +x "$bin"/*

# check_records LABEL EXPECTED...: the records left since the last check, in
# the CI run's folder and in the script's own, are exactly EXPECTED (sorted).
check_records() {
    local label=$1 expected folder
    shift
    expected=$(printf '%s\n' "$@" | sed '/^$/d' | sort)
    for folder in "$ZAMBRELLO_CRASH_DIR" "$E2E_CRASHES"; do
        e2e_check_eq "$label: records in $(basename "$folder")" "$expected" \
            "$(cat "$folder"/* 2>/dev/null | sort)"
        rm -f "$folder"/*
    done
}

# Statuses: a signal is a crash, a plain failure and the helper's own KILL at its limit are not.
E2E_GAME=$bin/crash-at-once
e2e_run_game "$E2E_TMP" "$E2E_TMP/run" >/dev/null
e2e_check_eq "game killed by SIGSEGV: status" 139 "$E2E_EXIT_STATUS"
check_records "game killed by SIGSEGV" "$E2E_TEST_NAME: crash-at-once died by SIGSEGV"
E2E_GAME=$bin/exit-one
e2e_run_game "$E2E_TMP" "$E2E_TMP/run" >/dev/null
e2e_check_eq "game ending with status 1: status" 1 "$E2E_EXIT_STATUS"
check_records "game ending with status 1" ""
E2E_GAME=$bin/sleeper
e2e_start_game "$E2E_TMP" "$E2E_TMP/run"
e2e_wait_exit "$E2E_GAME_PID" 1 >/dev/null
e2e_check_eq "game still running at the limit: status" timeout "$E2E_EXIT_STATUS"
check_records "game killed at the helper's limit" ""

# Programs run directly or through sim_run, also inside $(...) and pipelines.
SIM=$bin/crash-at-once
e2e_check_eq "sim_run inside \$(...): status" 139 "$(sim_run "$E2E_TMP" "$E2E_TMP/sim")"
check_records "sim_run inside \$(...)" "$E2E_TEST_NAME: crash-at-once died by SIGSEGV"
status=0
e2e_run_program "$bin/crash-at-once" 2>/dev/null || status=$?
e2e_check_eq "e2e_run_program: status" 139 "$status"
check_records "e2e_run_program" "$E2E_TEST_NAME: crash-at-once died by SIGSEGV"
RACE_SIM=$bin/crash-at-once
e2e_check_eq "race_sim_finish_ms: no time" "" "$(race_sim_finish_ms "$E2E_TMP" route.txt 2>/dev/null)"
check_records "race_sim_finish_ms" "$E2E_TEST_NAME: crash-at-once died by SIGSEGV"

# Each wait helper, given 60 s, returns having found nothing once the game
# (dead after 1 s) has ended; its status is collected afterwards all the same.
# The status of the helper ("-": any) | the call, evaluated in the loop.
# shellcheck disable=SC2016
waits=(
    '-|e2e_wait_window "$E2E_GAME_PID" 60'
    '-|e2e_wait_window_title "no such window" 60'
    '1|e2e_wait_drawn 0x1 "$E2E_TMP/shot.png" 60'
    '1|race_wait_finished 0x1 "$E2E_TMP/shot.png" 60'
)
E2E_GAME=$bin/crash-in-a-second
for case in "${waits[@]}"; do
    IFS='|' read -r expected_status wait <<<"$case"
    e2e_start_game "$E2E_TMP" "$E2E_TMP/run"
    started=$SECONDS
    found=$(eval "$wait")
    status=$?
    e2e_check_eq "$wait: nothing found" "" "$found"
    [ "$expected_status" == - ] || e2e_check_eq "$wait: status" "$expected_status" "$status"
    [ $((SECONDS - started)) -lt 15 ] && e2e_pass "$wait: returns once the game has ended" ||
        e2e_fail "$wait: waited $((SECONDS - started)) s for a game that ended after 1 s"
    e2e_collect_ended
    check_records "$wait" "$E2E_TEST_NAME: crash-in-a-second died by SIGABRT"
done

# A game that dies while the script does something else fails the script at
# its end, or is recorded on the way out of a script that stops early.
for ending in e2e_finish 'e2e_abort "stopped early"'; do
    status=0
    ZAMBRELLO_TEST_NAME=$E2E_TEST_NAME bash -c 'source "$1/tests/e2e/lib_e2e.sh" "$2" "$1"
        E2E_GAME=$3
        e2e_start_game "$E2E_TMP" "$E2E_TMP/run"
        sleep 1
        '"$ending" script "$E2E_SOURCE_DIR" "$E2E_BUILD_DIR" "$bin/crash-at-once" >/dev/null 2>&1 || status=$?
    e2e_check_eq "unwatched crash, then $ending: status" 1 "$status"
    e2e_check_eq "unwatched crash, then $ending: record" "$E2E_TEST_NAME: crash-at-once died by SIGSEGV" \
        "$(cat "$ZAMBRELLO_CRASH_DIR"/* 2>/dev/null)"
    rm -f "$ZAMBRELLO_CRASH_DIR"/*
done

e2e_finish
