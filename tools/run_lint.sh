#!/bin/bash
# run_lint.sh -- the formatter's check and the linters over the whole tree; non-zero on any finding
#
# Usage: tools/run_lint.sh [BUILD_DIR]     checks everything, as CI does
#        tools/run_lint.sh --format        formats every C++ file in place, as the check wants it
# Runs, each on every file of its kind that git knows or would add (so new
# files count before they are committed, and build folders never do):
#   - clang-format: the C++ files formatted as .clang-format says (a check; it changes nothing)
#   - shellcheck: every shell script (*.sh, *.sh.in, files that start with a shell's #!), .shellcheckrc
#   - flake8: every Python file, with the settings of .flake8
#   - the page's checks: `npm run lint` in web/ (the TypeScript compiler, strict, and ESLint)
#   - clang-tidy: the checks of .clang-tidy over every C++ source, on all cores
# clang-tidy reads the compile commands of a build configured in BUILD_DIR
# (build-lint/ by default) as the normal build is, and those of the browser
# edition's build configured in BUILD_DIR-web/ for the sources of web/, which
# only the WebAssembly compiler builds; configuring takes seconds and nothing
# is compiled. A source that no build compiles (the fuzz targets, the
# tooling's fixture) borrows the flags of its nearest neighbour. The page's
# tools come from web/node_modules, installed by tools/web.sh when missing.
# Every step runs even when one before it failed, prints its findings and
# its time, and the last lines repeat the times.
set -uo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
cd "$repo" || exit 1
format=false
if [ "${1:-}" == --format ]; then
    format=true
    shift
fi
build=${1:-$repo/build-lint}
web_build=$build-web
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
mapfile -t cxx_sources < <(printf '%s\n' "${cxx_files[@]}" | grep '\.cpp$')
mapfile -t python_files < <(project_files '*.py')
mapfile -t shell_files < <(
    {
        project_files '*.sh' '*.sh.in'
        project_files | while read -r file; do
            head -n1 "$file" | grep -qaE '^#!.*[/ ](ba|da)?sh( |$)' && echo "$file"
        done
    } | sort -u
)

if "$format"; then
    clang-format -i "${cxx_files[@]}" && echo "run_lint: formatted ${#cxx_files[@]} C++ files"
    exit
fi

check_format() {
    clang-format --dry-run --Werror "${cxx_files[@]}"
}

# One shellcheck per script on all cores; each follows the helpers it sources.
check_shell() {
    printf '%s\n' "${shell_files[@]}" | xargs -P "$jobs" -n 4 shellcheck
}

check_python() {
    flake8 "${python_files[@]}"
}

# The page's tools, which the page's checks and its build's configuration need.
page_tools() {
    "$repo/tools/web.sh" --tools-only >"$build/page-tools.log" 2>&1 || { cat "$build/page-tools.log"; return 1; }
}

check_page() {
    (cd web && npm run lint)
}

# configure DIR [cmake|emcmake cmake]: the compile commands of a build in DIR,
# nothing built; its output shown only when it fails.
configure() {
    local dir=$1
    shift
    mkdir -p "$dir"
    "$@" -S "$repo" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_EXPORT_COMPILE_COMMANDS=ON \
        >"$dir/configure.log" 2>&1 || { cat "$dir/configure.log"; return 1; }
}

# tidy_one SOURCE: clang-tidy over one source, its output kept in a log of its
# own so that outputs never mix, and the source's name in $tidy_logs/failed
# when it found anything. web/'s sources are read as the WebAssembly compiler
# reads them: its target, system headers and definitions (em++ --cflags).
tidy_one() {
    local database=$build extra=()
    if [[ $1 == web/* ]]; then
        database=$web_build
        read -ra extra <<<"$web_cflags"
        extra=("${extra[@]/#/--extra-arg-before=}")
    fi
    clang-tidy -p "$database" --quiet "${extra[@]}" "$1" >"$tidy_logs/${1//\//_}.log" 2>&1 ||
        echo "$1" >>"$tidy_logs/failed"
}

# Every C++ source, on all cores, the largest first so that the last ones to
# finish are short; then the findings, source by source.
check_tidy() {
    configure "$build" cmake || return 1
    # As in tools/web.sh: the WebAssembly compiler's JavaScript tools find their
    # modules where Debian puts them only with NODE_PATH set.
    NODE_PATH=/usr/share/nodejs configure "$web_build" emcmake cmake || return 1
    web_cflags=$(em++ --cflags) || return 1
    tidy_logs=$(mktemp -d)
    export build web_build web_cflags tidy_logs
    export -f tidy_one
    # shellcheck disable=SC2016
    stat -c '%s %n' "${cxx_sources[@]}" | sort -rn | cut -d' ' -f2- | xargs -P "$jobs" -n 1 bash -c 'tidy_one "$1"' _
    local result=0
    if [ -s "$tidy_logs/failed" ]; then
        while read -r source; do
            grep -v '^[0-9]* warnings\? \(and [0-9]* errors\? \)\?generated\.$' "$tidy_logs/${source//\//_}.log"
        done < <(sort "$tidy_logs/failed")
        result=1
    fi
    rm -rf "$tidy_logs"
    return "$result"
}

timed "clang-format (${#cxx_files[@]} files)" check_format
timed "shellcheck (${#shell_files[@]} files)" check_shell
timed "flake8 (${#python_files[@]} files)" check_python
mkdir -p "$build"
timed "the page's tools" page_tools
timed "the page's npm run lint" check_page
timed "clang-tidy (${#cxx_sources[@]} sources)" check_tidy

echo
printf '%s\n' "${times[@]}"
echo "run_lint: all done in $SECONDS s"
exit "$status"
