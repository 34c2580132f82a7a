#!/bin/bash
# run_sanitizers.sh -- builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test
#
# Usage: tools/run_sanitizers.sh [BUILD_DIR] [extra ctest arguments]
# Builds into BUILD_DIR (default build-asan/) with -DZAMBRELLO_SANITIZE=ON and
# runs the whole suite, unit and end-to-end, against those binaries. The
# first finding (a bad read or write, undefined behaviour, a leak) ends its
# process with an error, so the test that met it fails. Needs DISPLAY to point
# at an X server for the window tests (tools/run_tests.sh starts one).
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$repo/build-asan}
shift $(($# > 0 ? 1 : 0))

cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DZAMBRELLO_SANITIZE=ON -DZAMBRELLO_WERROR=ON -DZAMBRELLO_BENCHMARKS=OFF >/dev/null
cmake --build "$build"

export ZAMBRELLO_NO_DIALOG=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Leaks of third-party libraries only; see the file for each entry. Matched
# suppressions are not listed, so stderr stays exactly what the tests expect.
export LSAN_OPTIONS=suppressions=$repo/tools/sanitizers/lsan_suppressions.txt:print_suppressions=0
# Mesa's software driver is loaded with the first OpenGL context and unloaded
# again when SDL closes the display, before the leak check at exit; its blocks
# then belong to no known library and no suppression can name them. Loaded
# up front it is never unloaded, its globals are scanned and nothing of it
# shows. ASan then no longer comes first in the list of libraries, which is
# harmless here: the driver defines no function that ASan replaces.
driver=$(ls /usr/lib/*/dri/swrast_dri.so 2>/dev/null | head -n1 || true)
if [ -n "$driver" ]; then
    export LD_PRELOAD=$driver
    export ASAN_OPTIONS=verify_asan_link_order=0
fi

cd "$build"
ctest --output-on-failure -j2 "$@"
