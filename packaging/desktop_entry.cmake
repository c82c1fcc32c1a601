# desktop_entry.cmake - run by `cmake --install`: writes the desktop entry with the
# installed executable's full path, known only once the prefix is (a prefix given to
# cmake --install, or CPack's). Expects ZINDLE_APP_ID and ZINDLE_ENTRY_TEMPLATE.
set(ZINDLE_EXEC "${CMAKE_INSTALL_PREFIX}/games/zindle")
set(entry "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/share/applications/${ZINDLE_APP_ID}.desktop")
message(STATUS "Installing: ${entry}")
configure_file("${ZINDLE_ENTRY_TEMPLATE}" "${entry}" @ONLY)
file(CHMOD "${entry}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${entry}")
