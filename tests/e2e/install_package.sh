# install_package.sh -- the Debian package built by `cpack -G DEB`: its fields and dependencies, its
# contents, the simulator run from the package unpacked, and lintian without errors
# shellcheck shell=bash
source "$(dirname "$0")/lib_e2e.sh" "$@"
source "$(dirname "$0")/lib_sim.sh"

# CPack's own work folder and the package go to the scratch folder, not the
# build. The umask that lets nobody else in must not narrow the package's
# folders (checked with the contents below).
packages=$E2E_TMP/packages
(umask 077 && cpack -G DEB -B "$packages" --config "$E2E_BUILD_DIR/CPackConfig.cmake") >"$E2E_TMP/cpack.log" 2>&1 ||
    e2e_abort "cpack failed: $(cat "$E2E_TMP/cpack.log")"
package=$(echo "$packages"/zambrello_*.deb)
[ -f "$package" ] || e2e_abort "no zambrello_*.deb in $packages: $(ls "$packages")"

# The fields: the version the simulator gives, Debian's section for games,
# and dependencies found from the programs on every library they load.
version=$(env -u DISPLAY "$SIM" --version)
e2e_check_eq "package name" zambrello "$(dpkg-deb -f "$package" Package)"
e2e_check_eq "package version, that of the simulator" "${version#zambrello-sim }" "$(dpkg-deb -f "$package" Version)"
e2e_check_eq "the file's name" "zambrello_${version#zambrello-sim }_$(dpkg --print-architecture).deb" \
    "$(basename "$package")"
e2e_check_eq "section" games "$(dpkg-deb -f "$package" Section)"
depends=$(dpkg-deb -f "$package" Depends | tr -d ' ' | tr ',' '\n' | sed 's/(.*//')
for dependency in libsdl1.2-compat-shim libsdl1.2debian libsdl-image1.2 libgl1 libpng16-16 libstdc++6 libc6; do
    grep -qx "$dependency" <<<"$depends" && e2e_pass "depends on $dependency" ||
        e2e_fail "no dependency on $dependency: $(dpkg-deb -f "$package" Depends)"
done
# The level maker's needs are recommended: apt installs them for a player,
# and a contest server may go without.
e2e_check_eq "recommends what zambrello-make-level needs" "python3, python3-pil, fonts-dejavu-core" \
    "$(dpkg-deb -f "$package" Recommends)"

# The contents: owned by root, readable by all, in Debian's places for a game.
dpkg-deb -c "$package" >"$E2E_TMP/contents.txt"
echo "contents of $(basename "$package"):"
awk '{print "    " $1, $2, $6}' "$E2E_TMP/contents.txt"
e2e_check_eq "every entry owned by root" "" "$(awk '$2 != "root/root"' "$E2E_TMP/contents.txt")"
e2e_check_eq "folders 755, programs 755, other files 644" "" "$(awk '
    $1 ~ /^d/ && $1 != "drwxr-xr-x" { print }
    $1 ~ /^-/ && $6 ~ /^\.\/usr\/(games|lib\/games\/zambrello)\// && $1 != "-rwxr-xr-x" { print }
    $1 ~ /^-/ && $6 !~ /^\.\/usr\/(games|lib\/games\/zambrello)\// && $1 != "-rw-r--r--" { print }' "$E2E_TMP/contents.txt")"
for file in usr/games/zambrello usr/games/zambrello-sim usr/games/zambrello-make-level usr/lib/games/zambrello/zambrello \
    usr/lib/games/zambrello/zambrello-sim usr/share/games/zambrello/data/level01mask.png \
    usr/share/games/zambrello/examples/level01.txt usr/share/games/zambrello/tools/content/make_level.py \
    usr/share/man/man6/zambrello.6.gz usr/share/man/man6/zambrello-sim.6.gz usr/share/man/man6/zambrello-make-level.6.gz \
    usr/share/doc/zambrello/copyright usr/share/doc/zambrello/changelog.gz; do
    grep -q " \./$file\$" "$E2E_TMP/contents.txt" && e2e_pass "holds /$file" || e2e_fail "no /$file in the package"
done

# Unpacked into a scratch root, the simulator runs from any folder on the
# installed level as the build's does on the repository's.
root=$E2E_TMP/root
dpkg-deb -x "$package" "$root"
for program in zambrello zambrello-sim; do
    file "$root/usr/lib/games/zambrello/$program" | grep -q ', stripped' && e2e_pass "$program is stripped" ||
        e2e_fail "$program is not stripped: $(file "$root/usr/lib/games/zambrello/$program")"
done
player=$E2E_TMP/player
mkdir -p "$player"
cp "$E2E_SOURCE_DIR/examples/level02.txt" "$player/route.txt"
e2e_check_eq "the unpacked simulator on level 2" \
    "$(cd "$E2E_SOURCE_DIR" && e2e_run_program "$SIM" 2 examples/level02.txt --quiet)" \
    "$(cd "$player" && e2e_run_program "$root/usr/games/zambrello-sim" 2 route.txt --quiet)"
e2e_check_eq "the unpacked simulator checks level 4" \
    "$(cd "$E2E_SOURCE_DIR" && e2e_run_program "$SIM" --check 4)" \
    "$(cd "$player" && e2e_run_program "$root/usr/games/zambrello-sim" --check 4)"
# The unpacked level maker makes level 4's description as the repository's
# level 4, with the unpacked simulator.
mkdir -p "$player/levels"
cp "$E2E_SOURCE_DIR/levels/level04.toml" "$player/levels/"
e2e_check_eq "the unpacked zambrello-make-level makes level 4" "0 []" \
    "$(cd "$player" && e2e_run_program "$root/usr/games/zambrello-make-level" levels/level04.toml >/dev/null \
        2>"$E2E_TMP/maker.err"; echo "$? [$(cat "$E2E_TMP/maker.err")]")"
for file in data/level04image.jpg data/level04mask.png examples/level04.txt; do
    cmp -s "$E2E_SOURCE_DIR/$file" "$player/$file" && e2e_pass "the unpacked level maker made $file as shipped" ||
        e2e_fail "$file: the unpacked level maker made another"
done

# lintian: no error. Its warnings and notes are shown; none fails the test.
lintian_status=0
lintian --display-info "$package" >"$E2E_TMP/lintian.txt" 2>&1 || lintian_status=$?
echo "lintian:"
sed 's/^/    /' "$E2E_TMP/lintian.txt"
e2e_check_eq "lintian: no error" "0 []" "$lintian_status [$(grep '^E: ' "$E2E_TMP/lintian.txt")]"

e2e_finish
