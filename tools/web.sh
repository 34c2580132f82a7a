#!/bin/bash
# web.sh -- installs what is missing, builds the browser edition and serves its site on http://127.0.0.1:8000/
#
# Usage: tools/web.sh [--build-only] [BUILD_DIR]     (default BUILD_DIR: build-web/)
#        tools/web.sh --tools-only      (installs what is missing and the page's tools, and stops)
# Builds with the WebAssembly compiler of Debian's emscripten package from the
# same sources as the desktop game: BUILD_DIR/site/ is the whole site (static
# files only, any file server can serve the folder as it is) and
# BUILD_DIR/zambrello-sim.js the simulator under node. The page's tools come
# from npm, pinned by web/package-lock.json, installed into web/node_modules
# without running any package's install scripts. Then serves the site with
# Python's plain file server until interrupted; --build-only stops after the
# build. Nothing is written outside the repository but npm's downloads, which
# go to BUILD_DIR/npm-cache: the compiler's system libraries come prebuilt
# with the package, and its cache stays as installed (FROZEN_CACHE).
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
serve=true
tools_only=false
case "${1:-}" in
    --build-only) serve=false; shift ;;
    --tools-only) tools_only=true; shift ;;
esac
build=${1:-$repo/build-web}
mkdir -p "$build"
build=$(cd "$build" && pwd)

"$repo/tools/install_deps.sh"

# npm ci empties node_modules first, so it runs only when the lock file changed.
if [ ! -f "$repo/web/node_modules/.package-lock.json" ] ||
    [ "$repo/web/package-lock.json" -nt "$repo/web/node_modules/.package-lock.json" ]; then
    (cd "$repo/web" && npm ci --ignore-scripts --no-audit --no-fund --cache "$build/npm-cache")
fi
"$tools_only" && exit 0

# The compiler's JavaScript optimiser finds its modules (acorn) where Debian
# puts them only when this is set, whichever node runs it.
export NODE_PATH=${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs
emcmake cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZAMBRELLO_WERROR=ON >/dev/null
cmake --build "$build"

if "$serve"; then
    echo "web.sh: serving $build/site at http://127.0.0.1:8000/ (Ctrl+C stops)"
    exec /usr/bin/python3 -m http.server 8000 --bind 127.0.0.1 --directory "$build/site"
fi
