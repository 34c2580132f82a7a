#!/bin/bash
# build_deb.sh -- builds the Debian package of the game with Debian's build flags, and checks it with lintian
#
# Usage: tools/build_deb.sh [BUILD_DIR]      (default: build-deb/)
# Installs what is missing, builds the game and the simulator alone (no
# tests, no benchmarks) with the compiler and linker flags of
# dpkg-buildflags, every hardening feature on, runs `cpack -G DEB` in the
# build folder and lintian on the package, and prints the package's path.
# Then, as root: apt install ./BUILD_DIR/zambrello_*.deb
# Exits non-zero when a step fails or lintian finds an error.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$repo/build-deb}

"$repo/tools/install_deps.sh"

export DEB_BUILD_MAINT_OPTIONS=hardening=+all
# CMake reads no CPPFLAGS: the preprocessor's flags (fortified functions) go with the compiler's.
CFLAGS="$(dpkg-buildflags --get CFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
LDFLAGS=$(dpkg-buildflags --get LDFLAGS)
export CFLAGS CXXFLAGS LDFLAGS

cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DZAMBRELLO_TESTS=OFF -DZAMBRELLO_BENCHMARKS=OFF
cmake --build "$build"
rm -f "$build"/zambrello_*.deb
(cd "$build" && cpack -G DEB)

package=$(echo "$build"/zambrello_*.deb)
echo "build_deb: lintian $package"
lintian --display-info "$package"
echo "build_deb: $package"
