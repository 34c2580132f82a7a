#!/bin/bash
# browser_test.sh -- runs one browser test (tests/web/*_test.mjs) with an X display of its own for the desktop's frames
#
# Usage: browser_test.sh BUILD_DIR WEB_BUILD_DIR SOURCE_DIR TEST.mjs
# The test drives the built site (WEB_BUILD_DIR/site) in headless Chromium
# and compares it with the native build's programs, some of which open a
# window (race-frame-shot): tests/e2e/lib_e2e.sh gives it a private Xvfb, a
# scratch folder and the crash records of our programs, node's included.
web_build=$(cd "${2:?usage: $0 BUILD_DIR WEB_BUILD_DIR SOURCE_DIR TEST.mjs}" && pwd) || exit 1
test_file=${4:?usage: $0 BUILD_DIR WEB_BUILD_DIR SOURCE_DIR TEST.mjs}
source "$(dirname "$0")/../e2e/lib_e2e.sh" "$1" "$3"

[ -f "$web_build/site/index.html" ] || e2e_abort "no site in $web_build: build it first (tools/web.sh --build-only)"
[ -d "$E2E_SOURCE_DIR/web/node_modules/puppeteer-core" ] || e2e_abort "no puppeteer-core in web/node_modules: run tools/web.sh"
e2e_start_display
e2e_run_program node "$test_file" "$E2E_BUILD_DIR" "$web_build" "$E2E_SOURCE_DIR" "$E2E_TMP" ||
    e2e_fail "$(basename "$test_file") failed"
e2e_finish
