#!/bin/bash
# run_sanitizers.sh -- builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test
#
# Usage: tools/run_sanitizers.sh [--build-only] [BUILD_DIR] [extra ctest arguments]
# Builds into BUILD_DIR (default build-asan/) with -DZAMBRELLO_SANITIZE=ON and
# runs the whole suite, unit and end-to-end, against those binaries, judged
# by tools/run_ctest.sh. The first finding (a bad read or write, undefined
# behaviour, a leak) aborts its process, so it is a crash: it fails the run,
# and no second run hides it. --build-only stops after the build
# (tools/run_tests.sh builds this tree while the normal suite runs). Needs
# DISPLAY to point at an X server for the window tests (tools/run_tests.sh
# starts one).
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
build_only=false
if [ "${1:-}" == --build-only ]; then
    build_only=true
    shift
fi
build=${1:-$repo/build-asan}
shift $(($# > 0 ? 1 : 0))

# -g1: line tables only, which is all the sanitizers' stack traces use (with
# inlined frames); the build takes a fifth less time than with full -g. -O1,
# as the sanitizers advise: the instrumented JSON code compiles in half the
# time of -O2, which CI's time needs.
cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" \
    -DZAMBRELLO_SANITIZE=ON -DZAMBRELLO_WERROR=ON -DZAMBRELLO_BENCHMARKS=OFF >/dev/null
cmake --build "$build"
"$build_only" && exit 0

export ZAMBRELLO_NO_DIALOG=1
# abort_on_error: a finding of ASan, UBSan or LeakSanitizer (which reads
# ASAN_OPTIONS' common flags) ends in SIGABRT instead of status 1, which is
# also the game's own status for an error it reports: a test that expects
# status 1 could not tell them apart, and a crash is never run again.
asan_options=abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:abort_on_error=1
# Leaks of third-party libraries only; see the file for each entry. Matched
# suppressions are not listed, so stderr stays exactly what the tests expect.
export LSAN_OPTIONS=suppressions=$repo/tools/sanitizers/lsan_suppressions.txt:print_suppressions=0
# Mesa's software driver is loaded with the first OpenGL context and unloaded
# again when SDL closes the display, before the leak check at exit; its blocks
# then belong to no known library and no suppression can name them. Loaded
# up front it is never unloaded, its globals are scanned and nothing of it
# shows. ASan then no longer comes first in the list of libraries, which is
# harmless here: the driver defines no function that ASan replaces.
# Mesa writes compiled shaders to its disk cache on a thread of its own and,
# when the game ends soon after its first frame, drops the pending write at
# exit without freeing it: a leak of Mesa's that LeakSanitizer reports now and
# then (2 of 80 early exits with an empty cache). No cache, no such write.
export MESA_SHADER_CACHE_DISABLE=true
driver=$(compgen -G '/usr/lib/*/dri/swrast_dri.so' | head -n1 || true)
if [ -n "$driver" ]; then
    export LD_PRELOAD=$driver
    asan_options+=:verify_asan_link_order=0
fi
export ASAN_OPTIONS=$asan_options

exec "$repo/tools/run_ctest.sh" "$build" -j2 "$@"
