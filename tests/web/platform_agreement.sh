#!/bin/bash
# platform_agreement.sh -- the native and the WebAssembly builds take the same from the platform: mask cells, sines, arc tangents
#
# Usage: platform_agreement.sh BUILD_DIR WEB_BUILD_DIR SOURCE_DIR
# Runs each mode of tests/web/platform_digest.cpp in both builds (the
# WebAssembly one under node), from SOURCE_DIR, and compares what they print:
# every shipped level's decoded mask, the start heading's atan2 over every
# pixel offset, headingTrig over a sample of headings and over every heading
# below 2048 that it leaves to the maths library (listed by the native build).
set -uo pipefail

native=$(cd "${1:?usage: $0 BUILD_DIR WEB_BUILD_DIR SOURCE_DIR}" && pwd)/platform-digest
web=$(cd "${2:?usage: $0 BUILD_DIR WEB_BUILD_DIR SOURCE_DIR}" && pwd)/platform-digest.js
cd "${3:?usage: $0 BUILD_DIR WEB_BUILD_DIR SOURCE_DIR}" || exit 1
for program in "$native" "$web"; do
    [ -f "$program" ] || { echo "no $program: build it first (tools/web.sh --build-only for the node one)" >&2; exit 1; }
done
work=$(mktemp -d /tmp/zambrello-platform.XXXXXX)
trap 'rm -rf "$work"' EXIT

# run SIDE MODE...: one build's output for MODE in $work/SIDE.txt; fails on a non-zero status.
run() {
    local side=$1 status=0
    shift
    if [ "$side" == native ]; then
        "$native" "$@" >"$work/$side.txt" || status=$?
    else
        node "$web" "$@" >"$work/$side.txt" || status=$?
    fi
    [ "$status" -eq 0 ] || echo "FAIL: $side platform-digest $* ended with status $status" >&2
    return "$status"
}

failures=0
run native library-headings "$work/headings.txt" || exit 1
echo "$(wc -l <"$work/headings.txt") headings below 2048 go to the maths library"
for mode in masks maths "library-trig $work/headings.txt"; do
    # shellcheck disable=SC2086
    if run native $mode && run node $mode && diff -u "$work/native.txt" "$work/node.txt"; then
        echo "ok: platform-digest ${mode%% *}: the same from both builds"
        cat "$work/native.txt"
    else
        echo "FAIL: platform-digest ${mode%% *} differs between the builds" >&2
        failures=$((failures + 1))
    fi
done
exit $((failures > 0))
