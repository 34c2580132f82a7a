# Install.cmake -- what `cmake --install` puts where: Debian's places for a game, under any prefix
#
#   games/                        the commands zambrello, zambrello-sim and zambrello-make-level (launchers)
#   lib/games/zambrello/          the programs they run
#   share/games/zambrello/        the programs' working folder: data/, examples/, levels/ and their tools
#   share/man/man6/               the manual pages
#   share/doc/zambrello/          README, copyright (every licence), changelog
#
# The programs read data/ under their working folder and are left as they are;
# the launchers (packaging/launcher.sh.in) choose that folder. They find the
# programs and the data from their own place, through the relative paths
# written into them here, so DESTDIR and an unpacked package work too.
include(GNUInstallDirs)
# Folders readable by all: those install(DIRECTORY) makes, whatever the umask
# of whoever installs. The folders above the installed files are made with
# that umask; the package sets its own (cmake/PackageFolders.cmake).
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(ZAMBRELLO_INSTALL_GAMESDIR games CACHE STRING "Where the commands go, under the prefix")
set(ZAMBRELLO_INSTALL_PROGRAMDIR lib/games/zambrello CACHE STRING "Where the programs behind the commands go")
set(ZAMBRELLO_INSTALL_DATADIR share/games/zambrello CACHE STRING "The programs' working folder, with data/")
# The launchers reach the programs and the data by the relative path between
# these folders, which holds under any prefix only while all three lie under it.
foreach(install_dir ZAMBRELLO_INSTALL_GAMESDIR ZAMBRELLO_INSTALL_PROGRAMDIR ZAMBRELLO_INSTALL_DATADIR)
  if(IS_ABSOLUTE "${${install_dir}}" OR "/${${install_dir}}/" MATCHES "/\\.\\./")
    message(FATAL_ERROR "${install_dir} is ${${install_dir}}: give it relative to the install prefix, with no "
      "\"..\" (the commands find the programs and the data from their own place, under any prefix)")
  endif()
endforeach()

install(TARGETS zambrello zambrello-sim RUNTIME DESTINATION ${ZAMBRELLO_INSTALL_PROGRAMDIR})

file(RELATIVE_PATH launcher_to_binaries /${ZAMBRELLO_INSTALL_GAMESDIR} /${ZAMBRELLO_INSTALL_PROGRAMDIR})
file(RELATIVE_PATH launcher_to_data /${ZAMBRELLO_INSTALL_GAMESDIR} /${ZAMBRELLO_INSTALL_DATADIR})
foreach(program zambrello zambrello-sim zambrello-make-level)
  configure_file(packaging/launcher.sh.in launchers/${program} @ONLY)
  install(PROGRAMS ${CMAKE_BINARY_DIR}/launchers/${program} DESTINATION ${ZAMBRELLO_INSTALL_GAMESDIR})
endforeach()

# The content, by pattern, read when installing rather than when configuring:
# a level, script or data file added to the repository is installed and
# packaged as it comes, without a new configure. The font's licence is in the
# copyright file.
install(DIRECTORY data/ DESTINATION ${ZAMBRELLO_INSTALL_DATADIR}/data PATTERN *.LICENSE EXCLUDE)
install(DIRECTORY examples/ DESTINATION ${ZAMBRELLO_INSTALL_DATADIR}/examples FILES_MATCHING PATTERN *.txt)
install(DIRECTORY levels/ DESTINATION ${ZAMBRELLO_INSTALL_DATADIR}/levels FILES_MATCHING PATTERN *.toml)
# The level tools, beside levels/ as in the repository, where they look for
# the descriptions: the Python files of tools/content/ alone, not its
# subfolders (where tools keep their work, and Python its caches), looked for
# when installing too. They are run through python3 (zambrello-make-level
# runs make_level.py), so they stay plain files.
install(CODE "
  file(GLOB level_tools \"${CMAKE_SOURCE_DIR}/tools/content/*.py\")
  file(INSTALL \${level_tools} DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${ZAMBRELLO_INSTALL_DATADIR}/tools/content\"
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)")

# The copyright file in Debian's machine-readable form, made from LICENSE and
# the font's own licence, so that each licence is written once.
file(STRINGS packaging/changelog changelog_trailer REGEX "^ -- " LIMIT_COUNT 1)
string(REGEX REPLACE "^ -- (.*>)  .*$" "\\1" ZAMBRELLO_MAINTAINER "${changelog_trailer}")
file(READ LICENSE licence_text)
string(REGEX MATCH "\nCopyright \\(c\\) ([^\n]*)\n\n(.*)$" licence_parts "${licence_text}")
set(zambrello_copyright ${CMAKE_MATCH_1})
string(REGEX REPLACE "\n$" "" zambrello_license "${CMAKE_MATCH_2}")
string(REPLACE "\n\n" "\n.\n" zambrello_license "${zambrello_license}")
string(REPLACE "\n" "\n " zambrello_license " ${zambrello_license}")
file(READ data/font.LICENSE font_licence)
string(REGEX MATCH "\nCopyright: .*$" font_licence "${font_licence}")
string(STRIP "${font_licence}" font_licence)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/LICENSE ${CMAKE_SOURCE_DIR}/data/font.LICENSE ${CMAKE_SOURCE_DIR}/packaging/changelog)
configure_file(packaging/copyright.in packaging/copyright @ONLY)

# Documents longer than a few lines are installed compressed, as Debian's are;
# gzip -n leaves out the name and time, so the same input gives the same file.
set(packaging_dir ${CMAKE_BINARY_DIR}/packaging)
add_custom_command(OUTPUT ${packaging_dir}/README.md.gz ${packaging_dir}/changelog.gz
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/packaging/changelog .
  COMMAND gzip -9nf README.md changelog
  DEPENDS ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/packaging/changelog
  WORKING_DIRECTORY ${packaging_dir})
# The pages of docs/, which README.md links, go beside it with their pictures.
file(GLOB doc_pages CONFIGURE_DEPENDS docs/*.md)
set(doc_pages_gz)
foreach(page ${doc_pages})
  get_filename_component(page_name ${page} NAME)
  add_custom_command(OUTPUT ${packaging_dir}/docs/${page_name}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${page} .
    COMMAND gzip -9nf ${page_name}
    DEPENDS ${page}
    WORKING_DIRECTORY ${packaging_dir}/docs)
  list(APPEND doc_pages_gz ${packaging_dir}/docs/${page_name}.gz)
endforeach()
file(MAKE_DIRECTORY ${packaging_dir}/docs)
add_custom_target(documents ALL DEPENDS ${packaging_dir}/README.md.gz ${packaging_dir}/changelog.gz ${doc_pages_gz})
install(FILES ${packaging_dir}/README.md.gz ${packaging_dir}/changelog.gz ${packaging_dir}/copyright
  DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${doc_pages_gz} DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs)
install(DIRECTORY docs/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs FILES_MATCHING PATTERN *.png)

include(cmake/ManPages.cmake)
