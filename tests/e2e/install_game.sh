# install_game.sh -- `cmake --install` under DESTDIR and another prefix: every file in Debian's places,
# clean manual pages, and the installed commands run from any folder on the installed levels or a player's own
#
# The installed simulator's output is compared with the build's simulator run
# where the launcher should have run it: in the installed data folder with the
# player's paths made absolute, or in the player's folder as typed.
# shellcheck shell=bash
source "$(dirname "$0")/lib_e2e.sh" "$@"
source "$(dirname "$0")/lib_race.sh"
source "$(dirname "$0")/lib_sim.sh"

root=$E2E_TMP/root
prefix=/opt/zambrello
installed=$root$prefix
DESTDIR=$root cmake --install "$E2E_BUILD_DIR" --prefix "$prefix" >"$E2E_TMP/install.log" 2>&1 ||
    e2e_abort "cmake --install failed: $(cat "$E2E_TMP/install.log")"
# What is newer than this stamp was written after the install. (The log will
# not do: cmake writes each line before the file it names, so the last files
# and their folder can be a clock tick newer than the log.)
touch "$E2E_TMP/installed.stamp"
installed_game=$installed/games/zambrello
installed_sim=$installed/games/zambrello-sim
data_dir=$installed/share/games/zambrello

# The files: commands, programs, pages and documents by name; the content
# (everything the repository ships under data/ but the font's licence, the
# example scripts, the level descriptions and their tools) compared byte for byte.
for file in games/zambrello games/zambrello-sim games/zambrello-make-level lib/games/zambrello/zambrello \
    lib/games/zambrello/zambrello-sim; do
    [ -x "$installed/$file" ] && e2e_pass "$file is installed, executable" || e2e_fail "$file: not installed or not executable"
done
for file in share/man/man6/zambrello.6.gz share/man/man6/zambrello-sim.6.gz share/man/man6/zambrello-make-level.6.gz \
    share/doc/zambrello/copyright \
    share/doc/zambrello/README.md.gz share/doc/zambrello/changelog.gz; do
    [ -f "$installed/$file" ] && e2e_pass "$file is installed" || e2e_fail "$file: not installed"
done
shipped=0
for file in "$E2E_SOURCE_DIR"/data/* "$E2E_SOURCE_DIR"/examples/*.txt "$E2E_SOURCE_DIR"/levels/*.toml \
    "$E2E_SOURCE_DIR"/tools/content/*.py; do
    [ -f "$file" ] || continue
    name=${file#"$E2E_SOURCE_DIR"/}
    [ "$name" != data/font.LICENSE ] || continue
    shipped=$((shipped + 1))
    cmp -s "$file" "$data_dir/$name" || e2e_fail "$name: not installed as $data_dir/$name"
done
e2e_check_eq "every shipped file is installed, the font's licence aside" \
    "$shipped" "$(cd "$data_dir" && find . -type f | wc -l)"
e2e_check_eq "nothing outside the game's own places" "" "$(cd "$installed" && find . -type f |
    grep -v -E '^\./(games/zambrello(-sim|-make-level)?|lib/games/zambrello/.*|share/games/zambrello/.*|share/man/man6/zambrello(-sim|-make-level)?\.6\.gz|share/doc/zambrello/.*)$')"
e2e_check_eq "nothing installed outside DESTDIR" "$prefix" "$(cd "$root" && find . -mindepth 2 -maxdepth 2 | sed 's/^\.//')"
# The launchers reach the programs and the data by the relative path between
# their folders: a folder that may lie outside the prefix is refused.
for setting in ZAMBRELLO_INSTALL_GAMESDIR=/usr/games ZAMBRELLO_INSTALL_DATADIR=share/../data; do
    status=0
    cmake -S "$E2E_SOURCE_DIR" -B "$E2E_TMP/configure" -G Ninja "-D$setting" >"$E2E_TMP/configure.log" 2>&1 ||
        status=$?
    rm -rf "$E2E_TMP/configure"
    e2e_check_eq "configured with $setting: refused" \
        "1 ${setting%%=*} is ${setting#*=}: give it relative to the install prefix, with no \"..\"" \
        "$status $(tr -s ' \n' ' ' <"$E2E_TMP/configure.log" | grep -o 'ZAMBRELLO_INSTALL_[A-Z]* is [^:]*: [^(]*' |
            sed 's/ $//')"
done

# The simulator is for machines without a display too, a contest's server:
# it links no OpenGL, nor anything that loads it, while the game does.
gl_libraries() { ldd "$1" | grep -i -o -E '\<lib(GL|GLX|EGL|OpenGL|GLdispatch)\.so[.0-9]*' | sort -u | paste -sd' '; }
e2e_check_eq "the installed simulator links no OpenGL" "" "$(gl_libraries "$installed/lib/games/zambrello/zambrello-sim")"
[ -n "$(gl_libraries "$installed/lib/games/zambrello/zambrello")" ] && e2e_pass "the installed game links OpenGL" ||
    e2e_fail "the installed game links no OpenGL: ldd shows none, so the check above proves nothing"

# The copyright file carries the game's licence, from LICENSE, and the font's, each whole.
copyright=$installed/share/doc/zambrello/copyright
e2e_check_eq "copyright: the zlib licence of LICENSE" \
    "$(sed -n '/^This software/,$p' "$E2E_SOURCE_DIR/LICENSE")" \
    "$(sed -n '/^License: Zlib$/,/^$/p' "$copyright" | sed -e '1d' -e '$d' -e 's/^ //' -e 's/^\.$//')"
e2e_check_eq "copyright: the font's licence of data/font.LICENSE" \
    "$(sed -n '/^Copyright: /,$p' "$E2E_SOURCE_DIR/data/font.LICENSE")" \
    "$(sed -n '/^Files: data\/font.png$/,$p' "$copyright" | sed -n '/^Copyright: /,$p')"

# --version and --help (and -h) of the installed command: on stdout, nothing
# on stderr, status 0. The version is that of the changelog's newest entry.
for option in --version --help -h; do
    status=0
    (cd "$E2E_TMP" && env -u DISPLAY "$installed_sim" "$option") >"$E2E_TMP/option.out" 2>"$E2E_TMP/option.err" ||
        status=$?
    e2e_check_eq "$option: status 0, nothing on stderr" "0 []" "$status [$(cat "$E2E_TMP/option.err")]"
    case $option in
    --version) version=$(cat "$E2E_TMP/option.out") ;;
    *) grep -q -e '^  --check LEVEL  ' "$E2E_TMP/option.out" && e2e_pass "$option: the options on stdout" ||
        e2e_fail "$option: no option --check on stdout: $(cat "$E2E_TMP/option.out")" ;;
    esac
done
e2e_check_eq "--version: the changelog's version" \
    "zambrello-sim $(sed -n '1s/^zambrello (\([^)]*\)).*/\1/p' "$E2E_SOURCE_DIR/packaging/changelog")" "$version"

# The manual pages: found by name under the prefix, no warning from man, every
# section there, and the version the simulator gives.
common_sections=(NAME SYNOPSIS DESCRIPTION "EXIT STATUS" FILES EXAMPLES "SEE ALSO")
for page in zambrello zambrello-sim zambrello-make-level; do
    text=$(MANWIDTH=80 man -M "$installed/share/man" --warnings -E UTF-8 -Tutf8 6 "$page" 2>"$E2E_TMP/man.err" |
        col -b)
    e2e_check_eq "$page(6): no warning from man" "" "$(cat "$E2E_TMP/man.err")"
    sections=("${common_sections[@]}" "LEVELS OF YOUR OWN" ENVIRONMENT)
    [ "$page" != zambrello-make-level ] || sections=("${common_sections[@]}" OPTIONS "THE DESCRIPTION")
    for section in "${sections[@]}"; do
        grep -q "^$section\$" <<<"$text" || e2e_fail "$page(6) has no section $section"
    done
    grep -q "Zambrello ${version#zambrello-sim }" <<<"$text" && e2e_pass "$page(6) is of $version" ||
        e2e_fail "$page(6): not of $version"
done
zambrello_page=$(MANWIDTH=80 man -M "$installed/share/man" 6 zambrello 2>/dev/null | col -b)
for section in KEYS "THE SCRIPT LANGUAGE" ZAMBRELLO_NO_DIALOG; do
    grep -q "^ *$section\$" <<<"$zambrello_page" || e2e_fail "zambrello(6) has no $section"
done

# The launcher reads the simulator's command line knowing which options take
# a value: one added to the simulator must be taught to it
# (packaging/launcher.sh.in) and tried below.
e2e_check_eq "the simulator's options with a value are those the launcher knows" \
    "--check LEVEL|--max-time MS|--picture FILE.png|--trace FILE|-j N" \
    "$(env -u DISPLAY "$SIM" --help | sed -n 's/^  \(-[-a-z]* [A-Z][A-Za-z.]*\)  .*/\1/p' | LC_ALL=C sort | paste -sd'|')"

# The simulator from folders that know nothing of the game. check_sim LABEL
# DIR HOW ARGS... runs the installed command in DIR and the build's program
# in the installed data folder (HOW "installed", with each "@" in ARGS, which
# marks a path, standing for DIR/) or in DIR itself (HOW "here", "@" left
# out): the same stdout, stderr and status. The usage names the program as
# it was typed and is aligned under that name, so both outputs are read with
# the name replaced and runs of blanks as one.
player=$E2E_TMP/player
mkdir -p "$player/sub dir"
cp "$E2E_SOURCE_DIR/examples/level01.txt" "$player/route.txt"
cp "$E2E_SOURCE_DIR/examples/level01.txt" "$player/my route.txt"
head -n 12 "$E2E_SOURCE_DIR/examples/level01.txt" >"$player/sub dir/route 2.txt"
check_sim() {
    local label=$1 dir=$2 how=$3 arg typed=() absolute=() expected actual
    shift 3
    for arg in "$@"; do
        typed+=("${arg//@/}")
        absolute+=("${arg//@/$dir/}")
    done
    actual=$(SIM=$installed_sim sim_run "$dir" "$E2E_TMP/installed" "${typed[@]}")
    if [ "$how" == installed ]; then
        expected=$(sim_run "$data_dir" "$E2E_TMP/build" "${absolute[@]}")
    else
        expected=$(sim_run "$dir" "$E2E_TMP/build" "${typed[@]}")
    fi
    e2e_check_eq "$label: status" "$expected" "$actual"
    e2e_check_eq "$label: stdout" "$(unnamed "$SIM" "$E2E_TMP/build.out")" \
        "$(unnamed "$installed_sim" "$E2E_TMP/installed.out")"
    e2e_check_eq "$label: stderr" "$(unnamed "$SIM" "$E2E_TMP/build.err")" \
        "$(unnamed "$installed_sim" "$E2E_TMP/installed.err")"
}
# unnamed PROGRAM FILE
unnamed() { sed "s|$1|PROGRAM|g" "$2" | tr -s ' '; }
check_sim "shipped level" "$player" installed 1 @route.txt
check_sim "shipped level, a path with a blank" "$player" installed 1 "@my route.txt" --verbose
check_sim "level 3 checked" "$player" installed --check 3
check_sim "level 2 checked, --check=" "$player" installed --check=2
check_sim "options before the level" "$player" installed --max-time 2000 --quiet 1 @route.txt
check_sim "level as the programs read it" "$player" installed " +01st" @route.txt --json
check_sim "after --" "$player" installed --quiet 1 -- @route.txt
check_sim "ranking" "$player" installed --rank 1 @route.txt "@sub dir/route 2.txt" -j 2
check_sim "ranking, -jN" "$player" installed -j1 --rank 1 "@sub dir/route 2.txt" @route.txt
check_sim "a level installed nowhere" "$player" installed 9 @route.txt
# An empty path stays empty, for the simulator to refuse; it is not the folder.
check_sim "an empty script path" "$player" installed 1 ''
# After "-" or "--" a newline makes no option: the simulator reads a script
# path, and the launcher makes it absolute.
cp "$player/route.txt" "$player/"$'--\nroute.txt'
cp "$player/route.txt" "$player/"$'-\nroute.txt'
check_sim "script paths with a newline after - and --" "$player" installed --rank 1 $'@--\nroute.txt' \
    $'@-\nroute.txt' --json
# readlink and dirname of PATH have no say in where the launcher looks.
fake_tools=$E2E_TMP/fake-tools
mkdir -p "$fake_tools"
for tool in readlink dirname; do
    printf '#!/bin/sh\necho "%s of PATH" >&2\necho /nowhere\n' "$tool" >"$fake_tools/$tool"
    chmod +x "$fake_tools/$tool"
done
PATH=$fake_tools:$PATH check_sim "readlink and dirname on PATH" "$player" installed 1 @route.txt --quiet
check_sim "no level" "$player" here --quiet
check_sim "help" "$player" here --help
# Files the simulator writes land in the player's folder.
check_sim "trace and picture" "$player" installed 1 @route.txt --trace @trace.csv --picture=@run.png --grid --quiet
cp "$player/trace.csv" "$E2E_TMP/trace.csv"
rm "$player/trace.csv" "$player/run.png"
SIM=$installed_sim sim_run "$player" "$E2E_TMP/installed" 1 route.txt --trace trace.csv --picture=run.png --quiet >/dev/null
e2e_check_eq "the trace is written in the player's folder" "" "$(cmp "$E2E_TMP/trace.csv" "$player/trace.csv" 2>&1)"
[ -s "$player/run.png" ] && e2e_pass "the picture is written in the player's folder" ||
    e2e_fail "no run.png in the player's folder"
e2e_check_eq "nothing written in the installed folder" "" "$(cd "$installed" && find . -newer "$E2E_TMP/installed.stamp" -type f)"

# A player's own levels: their folder's data/ holds the level, or another.
mine=$E2E_TMP/mine
sim_make_level "$mine" 6 -fill red -draw 'rectangle 120,0 125,119'
printf 'forward\n' >"$mine/go.txt"
e2e_make_fixture "$mine"
check_sim "a level of the player's own" "$mine" here 6 go.txt
check_sim "the player's own level 1 over the installed one" "$mine" here " 01" go.txt
check_sim "the player's own level 1, written +1" "$mine" here +1 go.txt
# 08 is no octal number to the programs: level 8, the player's own.
cp "$mine/data/level06image.jpg" "$mine/data/level08image.jpg"
cp "$mine/data/level06mask.png" "$mine/data/level08mask.png"
check_sim "the player's own level 8, written 08" "$mine" here 08 go.txt
check_sim "the player's own level checked" "$mine" here --check=6
cp "$mine/data/level06image.jpg" "$mine/data/level-3image.jpg"
cp "$mine/data/level06mask.png" "$mine/data/level-3mask.png"
check_sim "a level numbered below zero is a level, no option" "$mine" here -3 go.txt
check_sim "a level the player's folder lacks" "$mine" installed 2 @go.txt --quiet
mkdir -p "$player/data"
: >"$player/data/notes.txt"
check_sim "a data/ folder without the level" "$player" installed 1 @route.txt
half_made=$E2E_TMP/half-made
mkdir -p "$half_made/data"
cp "$mine/data/level01mask.png" "$half_made/data/"
cp "$mine/go.txt" "$half_made/go.txt"
check_sim "a level of the player's own, half made" "$half_made" here 1 go.txt
# The programs read a number in the C locale: a blank of another alphabet
# before the digits makes the level 0, whatever the locale.
zero=$E2E_TMP/zero
mkdir -p "$zero/data"
cp "$mine/data/level06image.jpg" "$zero/data/level00image.jpg"
cp "$mine/data/level06mask.png" "$zero/data/level00mask.png"
cp "$mine/go.txt" "$zero/go.txt"
LC_ALL=C.UTF-8 check_sim "an em space before the level, in a UTF-8 locale" "$zero" here $'\u2003'1 go.txt

# A player makes a level of their own with the installed level maker: the
# command zambrello-make-level, with a PATH that lacks the commands' folder,
# as root's lacks /usr/games, and make_level.py run by python3 from its
# installed place, which finds the installed simulator on PATH. Both use the
# installed simulator, say where they wrote what, and the installed commands
# then play the level from the player's folder. The description is level 1's
# under another number, as zambrello-make-level(6) suggests.
# clock_ms MM:SS.hh: the clock's milliseconds.
clock_ms() {
    local minutes=${1%%:*} seconds=${1#*:}
    echo $(((10#$minutes * 60 + 10#${seconds%.*}) * 1000 + 10#${seconds#*.} * 10))
}
# check_maker LABEL NUMBER PATH COMMAND...
check_maker() {
    local label=$1 number=$2 path=$3 maker=$E2E_TMP/maker$2 status=0 promised
    shift 3
    mkdir -p "$maker/levels"
    cp "$E2E_SOURCE_DIR/levels/level01.toml" "$maker/levels/level$number.toml"
    (cd "$maker" && PATH=$path "$@" "levels/level$number.toml") >"$E2E_TMP/maker.out" 2>"$E2E_TMP/maker.err" ||
        status=$?
    e2e_check_eq "$label: status 0, nothing on stderr" "0 []" "$status [$(cat "$E2E_TMP/maker.err")]"
    for file in vehicle.png font.png; do
        cmp -s "$data_dir/data/$file" "$maker/data/$file" && e2e_pass "$label copied the game's $file" ||
            e2e_fail "$label did not copy the installed $file into the player's data/"
    done
    promised=$(sed -n 's/^# Finishes in \(.*\)\.$/\1/p' "$maker/examples/level$number.txt")
    e2e_check_eq "$label: the installed simulator checked and drove it, and it says what it wrote where" \
        "levels/level$number.toml: level $number, Oval
  zambrello-sim --check $number: no problems found
  zambrello-sim drives it: Finished in $promised ($(clock_ms "$promised") ms)
  wrote data/level${number}image.jpg and data/level${number}mask.png
  copied the game's vehicle.png into data
  copied the game's font.png into data
  wrote examples/level$number.txt, which finishes in $promised
Drive it: zambrello $number examples/level$number.txt" "$(cat "$E2E_TMP/maker.out")"
    e2e_check_eq "$label: the installed simulator drives the player's new level from their folder" \
        "Finished in $promised" \
        "$(cd "$maker" && env -u DISPLAY "$installed_sim" "$number" "examples/level$number.txt" --quiet | sed 's/ (.*//')"
}
check_maker zambrello-make-level 16 /usr/bin:/bin "$installed/games/zambrello-make-level"
check_maker "make_level.py from the installed place" 17 "$installed/games:$PATH" /usr/bin/python3 \
    "$data_dir/tools/content/make_level.py"
# The command's usage and a refused description name the command; Python's
# environment variables have no say (a module of PYTHONPATH would be imported
# before the standard one).
mkdir -p "$E2E_TMP/python-path"
echo 'raise SystemExit("argparse of PYTHONPATH")' >"$E2E_TMP/python-path/argparse.py"
status=0
(cd "$E2E_TMP/maker16" && PYTHONPATH=$E2E_TMP/python-path "$installed/games/zambrello-make-level" levels/level18.toml) \
    >"$E2E_TMP/maker.out" 2>"$E2E_TMP/maker.err" || status=$?
e2e_check_eq "zambrello-make-level on a missing description, PYTHONPATH set: status 1, the message" \
    "1 [levels/level18.toml: cannot read: No such file or directory]" "$status [$(cat "$E2E_TMP/maker.err")]"
e2e_check_eq "zambrello-make-level --help: the usage names the command" \
    "usage: zambrello-make-level [-h]" "$("$installed/games/zambrello-make-level" --help | head -n 1 | cut -d ' ' -f 1-3)"
e2e_check_eq "the level maker wrote nothing in the installed folder" "" \
    "$(cd "$installed" && find . -newer "$E2E_TMP/installed.stamp")"

# The command through a link on PATH finds its installation.
mkdir -p "$E2E_TMP/bin"
ln -s "$installed_sim" "$E2E_TMP/bin/zsim"
e2e_check_eq "through a link on PATH" "$(cd "$E2E_SOURCE_DIR" && "$SIM" 1 examples/level01.txt --quiet)" \
    "$(cd "$player" && PATH=$E2E_TMP/bin:$PATH zsim 1 route.txt --quiet)"

# The game from a folder that knows nothing of it: the caption shows the
# script's full path and the run finishes at the simulator's time, in the
# installed program's window (the launcher makes way for it).
race_prepare_level1 "$E2E_TMP/reference"
E2E_GAME=$installed_game e2e_start_game "$player" "$E2E_TMP/game" 1 route.txt
window=$(e2e_wait_window "$E2E_GAME_PID")
[ -n "$window" ] || e2e_abort "no window of the installed game: $(cat "$E2E_TMP/game.err")"
e2e_check_eq "game: the program's own process" "$(readlink -f "$installed/lib/games/zambrello/zambrello")" \
    "$(readlink -f "/proc/$E2E_GAME_PID/exe")"
e2e_check_eq "game: the caption shows the script's full path" "$player/route.txt - Zambrello" \
    "$(e2e_window_title "$window")"
if race_wait_finished "$window" "$E2E_TMP/finished.png" $((RACE_FINISH_MS / 1000 + 60)); then
    e2e_check_eq "game: finished at the simulator's time, $RACE_FINISH_MS ms" 0 \
        "$(race_differ "$E2E_TMP/finished.png" "$E2E_TMP/at_finish.ppm" "$RACE_CLOCK")"
else
    e2e_fail "game: no \"Finished!\" on the installed level 1"
fi
e2e_keys "$window" Escape
e2e_wait_exit "$E2E_GAME_PID" >/dev/null
e2e_check_eq "game: Escape ends it with status 0" 0 "$E2E_EXIT_STATUS"
e2e_check_eq "game: nothing on stderr" "" "$(cat "$E2E_TMP/game.err")"

# The game on a player's own level 1: their picture, the path as typed.
E2E_GAME=$installed_game e2e_start_game "$mine" "$E2E_TMP/own" 1 script.txt
window=$(e2e_wait_window "$E2E_GAME_PID")
[ -n "$window" ] || e2e_abort "no window of the installed game on the player's level: $(cat "$E2E_TMP/own.err")"
e2e_check_eq "own level: the caption shows the path as typed" "script.txt - Zambrello" "$(e2e_window_title "$window")"
if e2e_wait_drawn "$window" "$E2E_TMP/own.png"; then
    e2e_check_eq "own level: the player's picture is shown" 1 "$(/usr/bin/convert "$E2E_TMP/own.png" \
        -format '%[fx:abs(p{400,120}.r-0x30/255)<0.06 && abs(p{400,120}.g-0x60/255)<0.06 && abs(p{400,120}.b-0xa0/255)<0.06]' info:)"
else
    e2e_fail "own level: no frame was drawn"
fi
e2e_keys "$window" Escape
e2e_wait_exit "$E2E_GAME_PID" >/dev/null
e2e_check_eq "own level: Escape ends it with status 0" 0 "$E2E_EXIT_STATUS"

# The game's usage names the command as it was typed.
usage="Startup Error: Give the level number as the first parameter and the input script as the second parameter!

Example:
	$installed_game 1 script01.txt"
for args in "1" "1 missing.txt"; do
    # shellcheck disable=SC2086
    E2E_GAME=$installed_game e2e_run_game "$player" "$E2E_TMP/usage" $args >/dev/null
    e2e_check_eq "usage [$args]: status" 1 "$E2E_EXIT_STATUS"
    e2e_check_eq "usage [$args]: stderr" "$usage" "$(cat "$E2E_TMP/usage.err")"
done

e2e_finish
