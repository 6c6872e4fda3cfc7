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

# The desktop's menu entry, its icon and the software centre's description,
# all named by the application's id.
set(VELLOMAR_APP_ID org.vellomar.vellomar)
set(VELLOMAR_ICON_SIZES 16 24 32 48 64 128 256)

find_package(PNG REQUIRED)
add_executable(make_icons tools/make_icons.cpp)
target_include_directories(make_icons PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(make_icons PRIVATE PNG::PNG)
# The icons are generated from their pixel art, never stored.
set(VELLOMAR_ICON_DIR ${CMAKE_BINARY_DIR}/icons/hicolor)
set(VELLOMAR_ICON_FILES ${VELLOMAR_ICON_DIR}/scalable/apps/${VELLOMAR_APP_ID}.svg)
foreach(size ${VELLOMAR_ICON_SIZES})
  list(APPEND VELLOMAR_ICON_FILES ${VELLOMAR_ICON_DIR}/${size}x${size}/apps/${VELLOMAR_APP_ID}.png)
endforeach()
add_custom_command(
  OUTPUT ${VELLOMAR_ICON_FILES}
  COMMAND make_icons ${VELLOMAR_ICON_DIR} ${VELLOMAR_APP_ID} ${VELLOMAR_ICON_SIZES}
  DEPENDS make_icons
  COMMENT "Generating the menu icons")
add_custom_target(icons ALL DEPENDS ${VELLOMAR_ICON_FILES})

# The metainfo names the release by the project's version and the date of the
# changelog's newest entry, so neither is written twice.
file(STRINGS ${PROJECT_SOURCE_DIR}/docs/changelog VELLOMAR_CHANGELOG_SIGNATURE REGEX "^ -- " LIMIT_COUNT 1)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/changelog)
if(NOT VELLOMAR_CHANGELOG_SIGNATURE MATCHES ", ([0-9]+) (Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) ([0-9][0-9][0-9][0-9]) ")
  message(FATAL_ERROR "docs/changelog: the newest entry's signature line has no date")
endif()
set(day ${CMAKE_MATCH_1})
set(year ${CMAKE_MATCH_3})
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND months ${CMAKE_MATCH_2} month)
math(EXPR month "${month} + 1")
foreach(field month day)
  if(${field} MATCHES "^[0-9]$")
    set(${field} 0${${field}})
  endif()
endforeach()
set(VELLOMAR_RELEASE_DATE ${year}-${month}-${day})
set(VELLOMAR_METAINFO ${CMAKE_BINARY_DIR}/generated/${VELLOMAR_APP_ID}.metainfo.xml)
configure_file(${PROJECT_SOURCE_DIR}/desktop/${VELLOMAR_APP_ID}.metainfo.xml.in ${VELLOMAR_METAINFO} @ONLY)

set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

install(TARGETS vellomar RUNTIME DESTINATION ${VELLOMAR_INSTALL_BINDIR})
install(FILES ${CMAKE_BINARY_DIR}/sounds/weapon.wav ${CMAKE_BINARY_DIR}/sounds/item.wav
        DESTINATION ${CMAKE_INSTALL_DATADIR}/vellomar/sounds)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/docs/copyright ${VELLOMAR_CHANGELOG_GZ}
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${VELLOMAR_MANPAGE_GZ} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
# The menu entry runs the program by its installed path: /usr/games is not on
# every PATH (root's has no games), and an entry whose program is not found
# does not start at all. The prefix is known only as the install runs (the
# package's is /usr, with DESTDIR its staging folder).
set(VELLOMAR_ENTRY_BUILT ${CMAKE_BINARY_DIR}/generated/${VELLOMAR_APP_ID}.desktop)
install(CODE "
  file(READ \"${PROJECT_SOURCE_DIR}/desktop/${VELLOMAR_APP_ID}.desktop\" entry)
  string(REGEX REPLACE \"\nExec=vellomar\" \"\nExec=\${CMAKE_INSTALL_PREFIX}/${VELLOMAR_INSTALL_BINDIR}/vellomar\"
         entry \"\${entry}\")
  file(WRITE \"${VELLOMAR_ENTRY_BUILT}\" \"\${entry}\")")
install(FILES ${VELLOMAR_ENTRY_BUILT} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${VELLOMAR_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# Each icon by name: a size no longer made must not be installed from an old build.
foreach(icon ${VELLOMAR_ICON_FILES})
  file(RELATIVE_PATH folder ${VELLOMAR_ICON_DIR} ${icon})
  get_filename_component(folder ${folder} DIRECTORY)
  install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${folder})
endforeach()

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
data/armsitem.tsc, of any edition of the game (the Japanese original,
translations, mods, the + edition), and finds the saves the Linux ports
keep in the data folder. It is driven with the keyboard alone. Before its first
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
# FreeType and fontconfig are opened only when a description has letters
# Times Roman lacks, so shlibdeps cannot see them; the font has the
# Japanese, Chinese and Cyrillic letters of the game's other editions.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libfreetype6, libfontconfig1, fonts-wqy-zenhei")

include(CPack)
