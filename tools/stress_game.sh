#!/bin/bash
# stress_game.sh -- starts the real game many times with a bad-line script, presses space, Escape
# and the close button at varied moments, and records how each process ended
#
# Usage: tools/stress_game.sh BUILD_DIR SOURCE_DIR RUNS LOG_DIR [FIRST_RUN]
# Level 1 with its example script plus bad lines, ZAMBRELLO_NO_DIALOG=1, on a
# private Xvfb; odd runs start with an empty shader cache. Each run takes its
# scenario and delays from its run number, so `tools/stress_game.sh B S 1 L 37`
# repeats run 37. LOG_DIR/runs.tsv gets one line per run: scenario, exit
# status, signal, wall time, stderr other than the bad-line messages. The
# stderr of every run that did not end with status 0 is kept as
# LOG_DIR/run-N.err, the stacks of a run that hung as run-N.hang. Prints a count
# per exit status and exits 1 when any run ended otherwise than with status 0.
# For a sanitizer build export the environment of tools/run_sanitizers.sh
# first. Load the machine yourself (stress-ng --cpu 2, say) to see the game
# starved as on a busy CI machine. Cores go where /proc/sys/kernel/core_pattern
# says; the script only lifts the size limit.
source "$(dirname "$0")/../tests/e2e/lib_e2e.sh" "$1" "$2"
source "$(dirname "$0")/../tests/e2e/lib_race.sh"
runs=${3:?usage: $0 BUILD_DIR SOURCE_DIR RUNS LOG_DIR [FIRST_RUN]}
logs=${4:?usage: $0 BUILD_DIR SOURCE_DIR RUNS LOG_DIR [FIRST_RUN]}
first=${5:-1}
mkdir -p "$logs"
ulimit -c unlimited

game=$E2E_TMP/game
# The bad lines of tests/e2e/race_bad_lines.sh, after the first "forward".
race_make_game "$game" "$E2E_SOURCE_DIR/examples/level01.txt"
awk '{ print } /^forward$/ && !done { print "fly away"; print "wait"; print "wait 0"; print "Forward";
       print "  # not a comment"; done = 1 }' "$E2E_SOURCE_DIR/examples/level01.txt" >"$game/route.txt"

scenarios=(map_esc map_space_esc map_burst_esc mid_space_esc mid_burst_esc space_esc_together
           mid_close map_close space_close_together late_space_esc)

# pause_ms MAX: sleeps a random time below MAX milliseconds (MAX at most 1000).
pause_ms() { sleep "$(printf '0.%03d' $((RANDOM % $1)))"; }
# keys DELAY_MS KEY...: presses the keys in the game window.
keys() { xdotool windowfocus --sync "$window" key --delay "$@" 2>/dev/null; }
# alive SECONDS: true while the game still runs after waiting up to SECONDS.
alive() {
    local waited=0 state
    while [ "$waited" -lt $(($1 * 10)) ]; do
        state=$(awk '{print $3}' "/proc/$E2E_GAME_PID/stat" 2>/dev/null)
        [ -z "$state" ] || [ "$state" == Z ] && return 1
        sleep 0.1
        waited=$((waited + 1))
    done
}

[ -f "$logs/runs.tsv" ] || printf 'run\tscenario\tstatus\tsignal\twall_ms\tother_stderr\n' >"$logs/runs.tsv"
for ((run = first; run < first + runs; run++)); do
    RANDOM=$run
    scenario=${scenarios[run % ${#scenarios[@]}]}
    notes=""
    # Odd runs start with an empty shader cache, as on a fresh machine: Mesa
    # then compiles every shader and writes it out on a thread of its own.
    cache=${XDG_CACHE_HOME:-$HOME/.cache}
    if ((run % 2)); then
        cache=$E2E_TMP/cache
        rm -rf "$cache"
        notes+=",cold_cache"
    fi
    started=$(date +%s%N)
    XDG_CACHE_HOME=$cache e2e_start_game "$game" "$E2E_TMP/game" 1 route.txt
    window=$(e2e_wait_window "$E2E_GAME_PID" 60)
    [ -n "$window" ] || notes+=",no_window"
    if [ -n "$window" ]; then
        case $scenario in
        map_esc) keys 0 Escape ;;
        map_space_esc) keys 0 space; keys 0 Escape ;;
        map_burst_esc) keys 0 space space space space space; pause_ms 500; keys 0 Escape ;;
        mid_space_esc) sleep $((RANDOM % 3)); pause_ms 999; keys 0 space; pause_ms 999; keys 0 Escape ;;
        mid_burst_esc) sleep $((RANDOM % 3)); keys 0 space space space space space space space space Escape ;;
        space_esc_together) pause_ms 999; keys 0 space Escape ;;
        mid_close) sleep $((RANDOM % 3)); pause_ms 999; e2e_send_close "$window" ;;
        map_close) e2e_send_close "$window" ;;
        space_close_together) pause_ms 999; keys 0 space; e2e_send_close "$window" ;;
        late_space_esc) sleep $((3 + RANDOM % 4)); keys 20 space space; pause_ms 300; keys 0 Escape ;;
        esac
    fi
    # Keys that come before the game installs its key filter are lost (see
    # e2e_keys): such a game gets Escape once more.
    if alive 8 && [ -n "$window" ]; then
        notes+=",esc_again@$((($(date +%s%N) - started) / 1000000))"
        keys 0 Escape
    fi
    if alive 20; then
        notes+=",hung"
        gdb -p "$E2E_GAME_PID" -batch -ex 'thread apply all bt' >"$logs/run-$run.hang" 2>&1
        kill -KILL "$E2E_GAME_PID"
    fi
    # Collects the exit status (a death by a signal is said on stderr) and forgets the game.
    e2e_wait_exit "$E2E_GAME_PID" 5 >/dev/null
    status=$E2E_EXIT_STATUS
    wall_ms=$((($(date +%s%N) - started) / 1000000))
    signal=-
    [ "$status" -gt 128 ] && signal=$(kill -l $((status - 128)))
    other=$(grep -v -e '^Error: Invalid ' "$E2E_TMP/game.err" | tail -n 3 | tr '\t\n' '  ')
    [ "$status" == 0 ] || cp "$E2E_TMP/game.err" "$logs/run-$run.err"
    printf '%s\t%s\t%s\t%s\t%s\t%s\n' "$run" "$scenario$notes" "$status" "$signal" "$wall_ms" "$other" >>"$logs/runs.tsv"
done
awk -F'\t' 'NR > 1 { n[$3 " " $4]++; failed += $3 != 0 }
    END { for (s in n) printf "status %s: %d runs\n", s, n[s]; exit failed > 0 }' "$logs/runs.tsv"
