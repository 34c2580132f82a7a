# lib_sim.sh -- helpers of the headless simulator's end-to-end tests: small levels and runs
#
# Source it after lib_e2e.sh. Sets SIM (the zambrello-sim binary).
# shellcheck shell=bash

SIM=$E2E_BUILD_DIR/zambrello-sim
[ -x "$SIM" ] || e2e_abort "no simulator binary at $SIM; build it first"

# sim_make_bare_level DIR N DRAW...: a level N in DIR/data, 160x120 unless
# SIM_LEVEL_SIZE says otherwise: a grey picture and a mask drawn with
# ImageMagick's -draw arguments on black.
sim_make_bare_level() {
    local dir=$1 number size=${SIM_LEVEL_SIZE:-160x120}
    number=$(printf %02d "$2")
    shift 2
    mkdir -p "$dir/data"
    /usr/bin/convert -size "$size" xc:gray "$dir/data/level${number}image.jpg"
    /usr/bin/convert -size "$size" xc:black +antialias "$@" "PNG24:$dir/data/level${number}mask.png"
}

# sim_make_level DIR N DRAW...: the same with the start pixel at (30, 60) and
# the marker at (20, 60), so the car faces right.
sim_make_level() {
    sim_make_bare_level "$@" -fill blue -draw 'point 30,60' -fill magenta -draw 'point 20,60'
}

# sim_add_font DIR: the game's font strip in DIR/data, for the captions of --picture.
sim_add_font() {
    mkdir -p "$1/data"
    cp "$E2E_SOURCE_DIR/data/font.png" "$1/data/font.png"
}

# sim_run DIR OUT_PREFIX ARGS...: runs the simulator in working folder DIR with
# no display at all, stdout and stderr in OUT_PREFIX.out / .err; prints its
# exit status (124 after 120 s), noted as e2e_note_status does, so a crash
# counts even inside $(...).
sim_run() {
    local dir=$1 prefix=$2 status=0
    shift 2
    (cd "$dir" && exec env -u DISPLAY timeout 120 "$SIM" "$@") >"$prefix.out" 2>"$prefix.err" || status=$?
    e2e_note_status "$(basename "$SIM")" "$status"
    echo "$status"
}
