# Package.cmake -- the Debian package, built by `cpack -G DEB` in the build folder (tools/build_deb.sh wraps it)
#
# It holds what `cmake --install` installs, under /usr. Its dependencies are
# found from the programs by dpkg-shlibdeps, with one choice made by name (the
# SDL 1.2 below); the level maker's own needs are recommendations. Programs are
# stripped, and every folder is 755 whatever the umask of whoever builds it
# (cmake/PackageFolders.cmake).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zambrello)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${ZAMBRELLO_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The programs' SDL 1.2 dependency (libsdl1.2debian) is met by the old SDL 1.2
# and by the compatibility layer over SDL 2 alike, and apt would choose the
# old one on a machine that has neither. The layer is the one the game is
# built and tested on, so it is asked for by name.
set(CPACK_DEBIAN_PACKAGE_DEPENDS libsdl1.2-compat-shim)
# The command zambrello-make-level runs the level tools, Python with PIL that
# draw in DejaVu. apt installs what a package recommends unless told not to,
# so a player gets the command working, while a contest server, which only
# runs zambrello-sim, can leave them out; the command says what is missing.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "python3, python3-pil, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/PackageFolders.cmake)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "top-down racing game in which a plain-text script drives the car")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "You do not steer the car by hand: you write a driving script, a plain text
file of commands such as forward, wait 2000 and right, and the car drives it
against a fixed-step simulation while a clock measures the run. Pass every
checkpoint in order, then touch the goal. Edit the script, press space, and
the car drives the new version from the start.
.
The package holds the game, its levels with example scripts that finish
them, zambrello-sim, which drives a script without a window and reports
where the car went line by line, ranks many scripts, and checks levels, and
zambrello-make-level, which makes a level of your own from a short
description of its track.")
include(CPack)
