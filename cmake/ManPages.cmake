# ManPages.cmake -- the manual pages zambrello(6), zambrello-sim(6) and zambrello-make-level(6): Markdown in
# man/, roff by go-md2man
#
# The version comes in as configure_file would bring it; the lines that tell
# the documentation's check which reader an example is for (<!-- run: ... -->,
# see tests/docs/doc_commands.py) are left out, as go-md2man would print a
# warning for each. The pages are compressed as Debian's are (gzip -n: the
# same page gives the same file).
find_program(ZAMBRELLO_GO_MD2MAN go-md2man REQUIRED)
set(man_dir ${CMAKE_BINARY_DIR}/man)
set(man_pages)
foreach(page zambrello.6 zambrello-sim.6 zambrello-make-level.6)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/man/${page}.md)
  file(READ man/${page}.md page_text)
  string(REGEX REPLACE "<!--[^\n]*-->\n\n?" "" page_text "${page_text}")
  file(CONFIGURE OUTPUT ${man_dir}/${page}.md CONTENT "${page_text}" @ONLY)
  add_custom_command(OUTPUT ${man_dir}/${page}.gz
    COMMAND ${ZAMBRELLO_GO_MD2MAN} -in ${page}.md -out ${page}
    COMMAND gzip -9nf ${page}
    DEPENDS ${man_dir}/${page}.md
    WORKING_DIRECTORY ${man_dir})
  list(APPEND man_pages ${man_dir}/${page}.gz)
endforeach()
add_custom_target(manpages ALL DEPENDS ${man_pages})
install(FILES ${man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
