# lib_sim.sh -- helpers of the headless simulator's end-to-end tests: small levels and runs
#
# Source it after lib_e2e.sh. Sets SIM (the zambrello-sim binary).

SIM=$E2E_BUILD_DIR/zambrello-sim
[ -x "$SIM" ] || e2e_abort "no simulator binary at $SIM; build it first"

# sim_make_level DIR N DRAW...: a 160x120 level N in DIR/data: a grey picture
# and a mask drawn with ImageMagick's -draw arguments on black, with the
# start pixel at (30, 60) and the marker at (20, 60), so the car faces right.
sim_make_level() {
    local dir=$1 number
    number=$(printf %02d "$2")
    shift 2
    mkdir -p "$dir/data"
    /usr/bin/convert -size 160x120 xc:gray "$dir/data/level${number}image.jpg"
    /usr/bin/convert -size 160x120 xc:black +antialias "$@" \
        -fill blue -draw 'point 30,60' -fill magenta -draw 'point 20,60' "PNG24:$dir/data/level${number}mask.png"
}

# sim_run DIR OUT_PREFIX ARGS...: runs the simulator in working folder DIR with
# no display at all, stdout and stderr in OUT_PREFIX.out / .err; prints its
# exit status.
sim_run() {
    local dir=$1 prefix=$2
    shift 2
    (cd "$dir" && exec env -u DISPLAY timeout 120 "$SIM" "$@") >"$prefix.out" 2>"$prefix.err"
    echo $?
}
