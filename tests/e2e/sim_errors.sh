# sim_errors.sh -- the headless simulator's fatal errors and usage line, with exit status 1
source "$(dirname "$0")/lib_e2e.sh" "$@"
source "$(dirname "$0")/lib_sim.sh"

work=$E2E_TMP/sim
sim_make_level "$work" 1 -fill red -draw 'rectangle 120,0 125,119'
printf 'forward\n' >"$work/forward.txt"
usage="$(printf 'usage: %s LEVEL SCRIPT [--trace FILE] [--max-time MS] [--picture FILE.png]\n       %s --check LEVEL' "$SIM" "$SIM")"

# check_fatal LABEL EXPECTED_STDERR ARGS...
check_fatal() {
    local label=$1 expected=$2 status
    shift 2
    status=$(sim_run "$work" "$E2E_TMP/run" "$@")
    e2e_check_eq "$label: exit status" 1 "$status"
    e2e_check_eq "$label: stderr" "$expected" "$(cat "$E2E_TMP/run.err")"
    e2e_check_eq "$label: nothing on stdout" "" "$(cat "$E2E_TMP/run.out")"
}

check_fatal "no arguments" "$usage"
check_fatal "level only" "$usage" 1
check_fatal "three positional arguments" "$usage" 1 forward.txt extra
check_fatal "unknown option" "$usage" 1 forward.txt --fast
check_fatal "max time without digits" "$usage" 1 forward.txt --max-time soon
check_fatal "negative max time" "$usage" 1 forward.txt --max-time -10
check_fatal "max time beyond 32 bits" "$usage" 1 forward.txt --max-time 4294967296
check_fatal "max time without value" "$usage" 1 forward.txt --max-time
check_fatal "trace without file" "$usage" 1 forward.txt --trace
check_fatal "picture without file" "$usage" 1 forward.txt --picture
check_fatal "check without level" "$usage" --check
check_fatal "check with a script" "$usage" --check 1 forward.txt
check_fatal "check with a level argument too" "$usage" 1 --check 1
check_fatal "check with run options" "$usage" --check 1 --trace trace.csv
check_fatal "check twice" "$usage" --check 1 --check 2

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

# A picture needs the game's font for its caption, and a file it can create;
# both are found out before the run.
check_fatal "picture without a font" "Error: Cannot load font image: data/font.png" \
    1 forward.txt --picture run.png
e2e_check_eq "picture without a font: no file left" "" "$(ls "$work/run.png" 2>/dev/null)"
sim_add_font "$work"
check_fatal "picture file cannot be created" "File error: Cannot create missing/run.png" \
    1 forward.txt --picture missing/run.png
check_fatal "picture cannot be written" "File error: Cannot write /dev/full" 1 forward.txt --picture /dev/full

# The check loads the level as the game does, with the game's messages.
check_fatal "check: missing picture" "Error: Cannot load image: data/level07image.jpg" --check 7
check_fatal "check: missing mask" "Error: Cannot load level 4 mask file data/level04mask.png" --check 4
check_fatal "check: paletted mask" "Error: Level 6 mask file data/level06mask.png bits per pixel <= 8" --check 6

e2e_finish
