# PackageFolders.cmake -- run by CPack on the package's files before it packs them: every folder 755
#
# `cmake --install` makes the folders above the files it installs with mkdir,
# which the umask of whoever builds the package narrows (077 would give
# folders nobody else may enter). The package's folders are Debian's,
# whatever that umask; its files keep the permissions the install gave them.
if(NOT IS_DIRECTORY "${CPACK_TEMPORARY_DIRECTORY}")
  message(FATAL_ERROR "PackageFolders.cmake: CPack gave no staging folder (CPACK_TEMPORARY_DIRECTORY)")
endif()
file(GLOB_RECURSE package_entries LIST_DIRECTORIES true "${CPACK_TEMPORARY_DIRECTORY}/*")
foreach(entry "${CPACK_TEMPORARY_DIRECTORY}" ${package_entries})
  if(IS_DIRECTORY "${entry}")
    file(CHMOD "${entry}" DIRECTORY_PERMISSIONS
      OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  endif()
endforeach()
