# Install rules and the Debian package (`cpack -G DEB` in the build tree).
include(GNUInstallDirs)

# Debian keeps games in /usr/games. The editor finds its cues at
# <program dir>/../share/vellomar/sounds, so the program must sit one level
# below the prefix, beside share/.
set(VELLOMAR_INSTALL_BINDIR games CACHE STRING "Where the program goes, relative to the install prefix")

find_program(GZIP_PROGRAM gzip REQUIRED)

# Debian wants the manual page and the changelog compressed; -n leaves out
# the name and time stamp, so every build yields the same bytes.
set(VELLOMAR_DOC_BUILD_DIR ${CMAKE_BINARY_DIR}/doc)
set(VELLOMAR_MANPAGE_GZ ${VELLOMAR_DOC_BUILD_DIR}/vellomar.6.gz)
set(VELLOMAR_CHANGELOG_GZ ${VELLOMAR_DOC_BUILD_DIR}/changelog.gz)
# The manual page names the version from the project's.
configure_file(${PROJECT_SOURCE_DIR}/docs/vellomar.6 ${CMAKE_BINARY_DIR}/generated/vellomar.6 @ONLY)
foreach(name vellomar.6 changelog)
  set(source ${PROJECT_SOURCE_DIR}/docs/${name})
  if(name STREQUAL vellomar.6)
    set(source ${CMAKE_BINARY_DIR}/generated/vellomar.6)
  endif()
  add_custom_command(
    OUTPUT ${VELLOMAR_DOC_BUILD_DIR}/${name}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${VELLOMAR_DOC_BUILD_DIR}
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${VELLOMAR_DOC_BUILD_DIR}/${name}
    COMMAND ${GZIP_PROGRAM} -9nf ${VELLOMAR_DOC_BUILD_DIR}/${name}
    DEPENDS ${source}
    COMMENT "Compressing ${name}"
    VERBATIM)
endforeach()
add_custom_target(compressed_docs ALL DEPENDS ${VELLOMAR_MANPAGE_GZ} ${VELLOMAR_CHANGELOG_GZ})

set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

install(TARGETS vellomar RUNTIME DESTINATION ${VELLOMAR_INSTALL_BINDIR})
install(FILES ${CMAKE_BINARY_DIR}/sounds/weapon.wav ${CMAKE_BINARY_DIR}/sounds/item.wav
        DESTINATION ${CMAKE_INSTALL_DATADIR}/vellomar/sounds)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/docs/copyright ${VELLOMAR_CHANGELOG_GZ}
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${VELLOMAR_MANPAGE_GZ} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vellomar)
set(CPACK_PACKAGE_VENDOR "Vellomar developers")
set(CPACK_PACKAGE_CONTACT "Vellomar developers <vellomar@users.noreply.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "keyboard-driven editor for Cave Story's save file")
set(CPACK_PACKAGE_DESCRIPTION
    "Vellomar edits Profile.dat, the save file of the freeware game Cave Story:
the health, the five weapon slots (type, level, experience and ammunition)
and the twenty-four item slots, shown together on one 640x480 screen.
It is run in the game directory, the one holding Profile.dat and
data/armsitem.tsc, and is driven with the keyboard alone. Before its first
save it keeps the old file as Profile.dat.bak.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS ${CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS})
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The libraries come from shlibdeps. The message boxes are drawn with the X
# core fonts; Debian has font packages recommended, never depended on, and
# apt installs what is recommended.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xfonts-base")

include(CPack)
