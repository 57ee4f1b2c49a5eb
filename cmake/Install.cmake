# SPDX-FileCopyrightText: 2027 Velmora maintainers
#
# SPDX-License-Identifier: MIT

# Installing the game where a Debian player expects a game: the launcher in
# games/ (on every user's PATH), the program itself in lib/games/velmora, the
# game's files in share/games/velmora, plus a menu entry and its icon. A Debian
# package of the same files comes from CPack (`cpack -G DEB` in the build folder).

set(VELMORA_INSTALL_BINDIR games)
set(VELMORA_INSTALL_PROGRAMDIR lib/games/velmora)
set(VELMORA_INSTALL_DATADIR share/games/velmora)
set(packaging_dir ${PROJECT_BINARY_DIR}/packaging)

# The icon is the program's own built-in one, written out as a PNG.
add_executable(velmora-icon ${PROJECT_SOURCE_DIR}/packaging/make_icon.cpp)
target_link_libraries(velmora-icon PRIVATE velmora_game)
set_target_properties(velmora-icon PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${packaging_dir})
add_custom_command(
  OUTPUT ${packaging_dir}/velmora.png
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
          $<TARGET_FILE:velmora-icon> ${packaging_dir}/velmora.png
  DEPENDS velmora-icon
  COMMENT "Writing the menu icon"
  VERBATIM)
add_custom_target(velmora_icon ALL DEPENDS ${packaging_dir}/velmora.png)

configure_file(${PROJECT_SOURCE_DIR}/packaging/velmora.in ${packaging_dir}/velmora @ONLY)

# `make install` keeps a manifest of its own in the prefix for `make uninstall`
# (cmake/InstallManifest.cmake). These are the folders a file may land in.
set(VELMORA_INSTALL_DIRS
  ${VELMORA_INSTALL_BINDIR} bin ${VELMORA_INSTALL_PROGRAMDIR} ${VELMORA_INSTALL_DATADIR}
  share/icons/hicolor/32x32/apps share/applications share/doc/velmora
  share/man/man1 share/man/man6 share/metainfo share/lintian/overrides)
install(CODE "
  set(velmora_install_dirs \"${VELMORA_INSTALL_DIRS}\")
  set(velmora_manifest_step start)
")
install(SCRIPT ${PROJECT_SOURCE_DIR}/cmake/InstallManifest.cmake)

# The program keeps the name velmora: its window title comes from its file name.
install(TARGETS velmora RUNTIME DESTINATION ${VELMORA_INSTALL_PROGRAMDIR})
install(PROGRAMS ${packaging_dir}/velmora DESTINATION ${VELMORA_INSTALL_BINDIR})
velmora_file_pattern(scenario_files kScenarioName)
velmora_file_pattern(background_files kBackgroundName)
velmora_file_pattern(character_files kCharacterName)
velmora_format_constant(title_picture kTitlePictureName)
velmora_file_pattern(track_files kTrackName)
install(DIRECTORY ${PROJECT_BINARY_DIR}/game/
  DESTINATION ${VELMORA_INSTALL_DATADIR}
  FILES_MATCHING
  PATTERN "${scenario_files}"
  PATTERN "${background_files}"
  PATTERN "${character_files}"
  PATTERN "${title_picture}"
  PATTERN "${track_files}")
install(FILES ${packaging_dir}/velmora.png DESTINATION share/icons/hicolor/32x32/apps)
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION share/doc/velmora)

# The author's tools, on every user's PATH.
install(TARGETS velmora-tool velmora-driver RUNTIME DESTINATION bin)

# The manual pages, the changelog and the copyright file as Debian keeps them
# (compressed without a time stamp, the copyright in the machine-readable
# format), and what software centres show of the game.
set(package_files)
foreach(page velmora.6 velmora-tool.1 velmora-driver.1)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/man/${page} ${packaging_dir}/man/${page} @ONLY)
  add_custom_command(
    OUTPUT ${packaging_dir}/man/${page}.gz
    COMMAND gzip -n -9 -k -f ${packaging_dir}/man/${page}
    DEPENDS ${packaging_dir}/man/${page}
    VERBATIM)
  string(REGEX REPLACE ".*\\." "" section ${page})
  install(FILES ${packaging_dir}/man/${page}.gz DESTINATION share/man/man${section})
  list(APPEND package_files ${packaging_dir}/man/${page}.gz)
endforeach()
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog ${packaging_dir}/changelog COPYONLY)
add_custom_command(
  OUTPUT ${packaging_dir}/changelog.gz
  COMMAND gzip -n -9 -k -f ${packaging_dir}/changelog
  DEPENDS ${packaging_dir}/changelog
  VERBATIM)
file(GLOB licence_texts CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSES/*.txt)
add_custom_command(
  OUTPUT ${packaging_dir}/copyright
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${PROJECT_SOURCE_DIR} -DOUT=${packaging_dir}/copyright
          -P ${PROJECT_SOURCE_DIR}/cmake/DebianCopyright.cmake
  DEPENDS ${PROJECT_SOURCE_DIR}/packaging/copyright.in ${PROJECT_SOURCE_DIR}/.reuse/dep5 ${licence_texts}
          ${PROJECT_SOURCE_DIR}/cmake/DebianCopyright.cmake
  VERBATIM)
install(FILES ${packaging_dir}/changelog.gz ${packaging_dir}/copyright DESTINATION share/doc/velmora)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/lintian-overrides DESTINATION share/lintian/overrides
        RENAME velmora)
list(APPEND package_files ${packaging_dir}/changelog.gz ${packaging_dir}/copyright)
add_custom_target(velmora_package_files ALL DEPENDS ${package_files})

# The AppStream id and the home page its screenshots are published under.
set(VELMORA_APPSTREAM_ID invalid.velmora.Velmora CACHE STRING "The game's AppStream id")
set(VELMORA_HOMEPAGE https://velmora.invalid CACHE STRING "The game's home page")
configure_file(${PROJECT_SOURCE_DIR}/packaging/velmora.metainfo.xml.in
               ${packaging_dir}/${VELMORA_APPSTREAM_ID}.metainfo.xml @ONLY)
install(FILES ${packaging_dir}/${VELMORA_APPSTREAM_ID}.metainfo.xml DESTINATION share/metainfo)

# The menu entry names the launcher by its full path, and that path is known
# only when installing (cmake --install --prefix, or CPack's /usr). Each prefix
# gets its own copy, so that installs into different prefixes may run at once.
install(CODE "
  set(launcher \"\${CMAKE_INSTALL_PREFIX}/${VELMORA_INSTALL_BINDIR}/velmora\")
  string(MD5 key \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\")
  set(entry_dir \"${packaging_dir}/desktop-\${key}\")
  configure_file(\"${PROJECT_SOURCE_DIR}/packaging/velmora.desktop.in\"
                 \"\${entry_dir}/velmora.desktop\" @ONLY)
  file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/share/applications\" TYPE FILE
       FILES \"\${entry_dir}/velmora.desktop\")
  file(REMOVE_RECURSE \"\${entry_dir}\")
")

install(CODE "set(velmora_manifest_step write)")
install(SCRIPT ${PROJECT_SOURCE_DIR}/cmake/InstallManifest.cmake)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velmora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Velmora")
set(CPACK_PACKAGE_CONTACT "Velmora maintainers <maintainers@velmora.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Japanese visual-novel game with a four-night demo story")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "One borderless window shows a scene picture, three lines of story text and\nan advance button; a small choice window offers the title menu and the\nstory's choices; MIDI music loops throughout.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the program links, found by dpkg-shlibdeps; the soundfont and
# the Japanese fonts are read at run time, so they are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libfluidsynth3, timgm6mb-soundfont, fonts-ipafont-gothic, fonts-ipafont-mincho")
# Qt's words (dialog buttons and labels) in the player's language, and the
# desktop's own file chooser through its portal; the game runs without either.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "qt6-xdgdesktopportal-platformtheme")
include(CPack)
