# ManPages.cmake -- the manual pages zambrello(6), zambrello-sim(6) and zambrello-make-level(6): Markdown in
# man/, roff by go-md2man
#
# The version comes in through configure_file; the pages are compressed as
# Debian's are (gzip -n: the same page gives the same file).
find_program(ZAMBRELLO_GO_MD2MAN go-md2man REQUIRED)
set(man_dir ${CMAKE_BINARY_DIR}/man)
set(man_pages)
foreach(page zambrello.6 zambrello-sim.6 zambrello-make-level.6)
  configure_file(man/${page}.md ${man_dir}/${page}.md @ONLY)
  add_custom_command(OUTPUT ${man_dir}/${page}.gz
    COMMAND ${ZAMBRELLO_GO_MD2MAN} -in ${page}.md -out ${page}
    COMMAND gzip -9nf ${page}
    DEPENDS ${man_dir}/${page}.md
    WORKING_DIRECTORY ${man_dir})
  list(APPEND man_pages ${man_dir}/${page}.gz)
endforeach()
add_custom_target(manpages ALL DEPENDS ${man_pages})
install(FILES ${man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
