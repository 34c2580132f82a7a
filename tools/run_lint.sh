#!/bin/bash
# run_lint.sh -- the formatter's check and the linters over the whole tree; non-zero on any finding
#
# Usage: tools/run_lint.sh [BUILD_DIR]
# Runs, each on every file of its kind that git knows or would add (so new
# files count before they are committed, and build folders never do):
#   - clang-format: the C++ files formatted as .clang-format says (a check; it changes nothing)
#   - shellcheck: every shell script (*.sh, *.sh.in, files that start with a shell's #!), .shellcheckrc
#   - flake8: every Python file, with the settings of .flake8
#   - clang-tidy: the checks of .clang-tidy over every C++ source, on all cores
# clang-tidy reads the compile commands of a build configured in BUILD_DIR
# (build-lint/ by default) as the normal build is; configuring takes seconds
# and nothing is compiled. A source that no build compiles (the fuzz targets,
# the tooling's fixture) borrows the flags of its nearest neighbour.
# Every step runs even when one before it failed, prints its findings and
# its time, and the last lines repeat the times.
set -uo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$repo/build-lint}
cd "$repo" || exit 1
jobs=$(nproc)
status=0
times=()

# project_files PATTERN...: the files git tracks or would add that match, one a line.
project_files() {
    git ls-files --cached --others --exclude-standard -- "$@" | sort -u | while read -r file; do
        [ -f "$file" ] && echo "$file"
    done
}

# timed NAME COMMAND...: runs one check, says how long it took and whether it found anything.
timed() {
    local name=$1 started=$SECONDS result=0
    shift
    "$@" || result=$?
    if [ "$result" -eq 0 ]; then
        times+=("run_lint: $name clean in $((SECONDS - started)) s")
    else
        times+=("run_lint: $name FOUND PROBLEMS in $((SECONDS - started)) s")
        status=1
    fi
    echo "${times[-1]}"
}

mapfile -t cxx_files < <(project_files '*.cpp' '*.h')
mapfile -t python_files < <(project_files '*.py')
mapfile -t shell_files < <(
    {
        project_files '*.sh' '*.sh.in'
        project_files | while read -r file; do
            head -n1 "$file" | grep -qaE '^#!.*[/ ](ba|da)?sh( |$)' && echo "$file"
        done
    } | sort -u
)

check_format() {
    clang-format --dry-run --Werror "${cxx_files[@]}"
}

# Each source is checked by a clang-tidy of its own, its output kept apart so
# that outputs never mix; the outputs of the sources with findings are shown.
check_tidy() {
    mkdir -p "$build"
    cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_EXPORT_COMPILE_COMMANDS=ON \
        >"$build/configure.log" 2>&1 || { cat "$build/configure.log"; return 1; }
    local out
    out=$(mktemp -d)
    # shellcheck disable=SC2016
    printf '%s\n' "${cxx_files[@]}" | grep '\.cpp$' | xargs -P "$jobs" -I{} sh -c \
        'clang-tidy -p "$1" --quiet "$2" >"$3/$(echo "$2" | tr / _).log" 2>&1 || echo "$2" >>"$3/failed"' \
        _ "$build" {} "$out"
    local result=0
    if [ -s "$out/failed" ]; then
        while read -r source; do
            grep -v '^[0-9]* warnings\? generated\.$' "$out/$(echo "$source" | tr / _).log"
        done < <(sort "$out/failed")
        result=1
    fi
    rm -rf "$out"
    return "$result"
}

# One shellcheck per script on all cores; each follows the helpers it sources.
check_shell() {
    printf '%s\n' "${shell_files[@]}" | xargs -P "$jobs" -n 4 shellcheck
}

check_python() {
    flake8 "${python_files[@]}"
}

timed "clang-format (${#cxx_files[@]} files)" check_format
timed "shellcheck (${#shell_files[@]} files)" check_shell
timed "flake8 (${#python_files[@]} files)" check_python
# The browser edition's checks come here: tsc --noEmit and ESLint over web/.
timed "clang-tidy ($(printf '%s\n' "${cxx_files[@]}" | grep -c '\.cpp$') sources)" check_tidy

echo
printf '%s\n' "${times[@]}"
echo "run_lint: all done in $SECONDS s"
exit "$status"
