# Installs the game the way a desktop game lives on Linux: a launcher in bin/,
# the real program in libexec/quorvex/, the read-only game folder in
# share/quorvex/, and builds a Debian package of the same tree.
include(GNUInstallDirs)

set(QUORVEX_SHARE_DIR ${CMAKE_INSTALL_DATADIR}/quorvex)
set(QUORVEX_PROGRAM_DIR ${CMAKE_INSTALL_LIBEXECDIR}/quorvex)

install(TARGETS quorvex RUNTIME DESTINATION ${QUORVEX_PROGRAM_DIR})

# The launcher finds the rest relative to itself, so the tree can be moved
# (an unpacked package, a prefix chosen at install time).
file(RELATIVE_PATH QUORVEX_PREFIX_FROM_BIN ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_PREFIX})
file(RELATIVE_PATH QUORVEX_SHARE_IN_PREFIX
  ${CMAKE_INSTALL_PREFIX} ${CMAKE_INSTALL_PREFIX}/${QUORVEX_SHARE_DIR})
file(RELATIVE_PATH QUORVEX_GAME_IN_PREFIX
  ${CMAKE_INSTALL_PREFIX} ${CMAKE_INSTALL_PREFIX}/${QUORVEX_PROGRAM_DIR}/quorvex)
configure_file(${CMAKE_SOURCE_DIR}/packaging/quorvex.sh.in ${CMAKE_BINARY_DIR}/packaging/quorvex @ONLY)
install(PROGRAMS ${CMAKE_BINARY_DIR}/packaging/quorvex DESTINATION ${CMAKE_INSTALL_BINDIR})

# The hand-written files come from data/ itself rather than from the build's
# game folder, where a developer's runs have left their own Scores.ini.
set(QUORVEX_SHIPPED_DATA ${QUORVEX_DATA_FILES})
foreach(f ${QUORVEX_SHIPPED_DATA})
  get_filename_component(subdir ${f} DIRECTORY)
  install(FILES ${CMAKE_SOURCE_DIR}/data/${f} DESTINATION ${QUORVEX_SHARE_DIR}/${subdir})
endforeach()

# Every other file the manifest names is made at build time into the game
# folder. A name that nobody makes fails the install instead of shipping a
# game that cannot start.
set(QUORVEX_MANIFEST ${CMAKE_SOURCE_DIR}/data/Setting.ini)
if(EXISTS ${QUORVEX_MANIFEST})
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${QUORVEX_MANIFEST})
  file(READ ${QUORVEX_MANIFEST} manifest)
  string(REGEX MATCHALL "[^ \t\r\n]+" manifest_tokens "${manifest}")
  foreach(token ${manifest_tokens})
    if(token MATCHES "^-?[0-9]+$" OR token IN_LIST QUORVEX_SHIPPED_DATA)
      continue()
    endif()
    get_filename_component(subdir ${token} DIRECTORY)
    install(FILES ${QUORVEX_GAME_DIR}/${token} DESTINATION ${QUORVEX_SHARE_DIR}/${subdir})
  endforeach()
endif()

install(FILES ${CMAKE_SOURCE_DIR}/packaging/quorvex.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/quorvex.6
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# The icon's size, and so its hicolor folder, is known only once the asset
# generator has drawn it: read it from the PNG header at install time.
set(QUORVEX_ICON ${CMAKE_BINARY_DIR}/quorvex.png)
install(CODE "
  set(icon \"${QUORVEX_ICON}\")
  if(EXISTS \"\${icon}\")
    file(READ \"\${icon}\" header OFFSET 16 LIMIT 8 HEX)
    string(SUBSTRING \"\${header}\" 0 8 width_hex)
    string(SUBSTRING \"\${header}\" 8 8 height_hex)
    math(EXPR width \"0x\${width_hex}\")
    math(EXPR height \"0x\${height_hex}\")
    file(INSTALL DESTINATION
      \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/icons/hicolor/\${width}x\${height}/apps\"
      TYPE FILE FILES \"\${icon}\")
  else()
    message(STATUS \"No icon at \${icon}: the desktop entry will show none\")
  endif()
")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorvex)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Quorvex developers")
set(CPACK_PACKAGE_CONTACT "Quorvex developers <quorvex@localhost>" CACHE STRING
  "Maintainer named in the Debian package")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${CPACK_PACKAGE_CONTACT})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "brick-breaking arcade game")
set(CPACK_PACKAGE_DESCRIPTION "Steer a paddle with the mouse, bounce the ball and break every brick of
ten levels. Bricks that take several hits, unbreakable metal bricks, bonus
capsules that slow the ball down or speed it up, and all-time totals kept
between games. Drawn with OpenGL, with sound through OpenAL.")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# libopengl0: the game links GLVND's libOpenGL, which libgl1 does not bring.
# x11-utils: xmessage, in which the launcher shows why the game cannot start.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "libsdl2-2.0-0, libx11-6, libopenal1, libfreetype6, libfontconfig1, fonts-liberation, libgl1, libopengl0, libglu1-mesa, x11-utils")
# SDL draws its message boxes with the X server's core fonts.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xfonts-base")
# Adds the lowest versions the binary needs, and the C and C++ runtimes, when
# the tool that works them out is there.
find_program(QUORVEX_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(QUORVEX_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()
set(CPACK_STRIP_FILES ON)
include(CPack)
