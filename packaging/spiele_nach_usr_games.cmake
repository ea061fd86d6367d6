# Runs in CPack's staging area before the package is made. Debian keeps the
# programs of a game in /usr/games; a plain `cmake --install` keeps them in
# bin/, which is on every user's PATH, also under ~/.local.
file(GLOB programme "${CPACK_TEMPORARY_DIRECTORY}/usr/bin/*")
file(MAKE_DIRECTORY "${CPACK_TEMPORARY_DIRECTORY}/usr/games")
foreach(programm IN LISTS programme)
  get_filename_component(name "${programm}" NAME)
  file(RENAME "${programm}" "${CPACK_TEMPORARY_DIRECTORY}/usr/games/${name}")
endforeach()
file(REMOVE_RECURSE "${CPACK_TEMPORARY_DIRECTORY}/usr/bin")
