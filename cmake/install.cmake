# Installs the game the way a desktop game lives on Linux: a launcher in
# games/, the real program in libexec/quorvex/, the read-only game folder in
# share/quorvex/, the desktop entry, icons, metainfo, man page and licence, and
# builds a Debian package of the same tree.
include(GNUInstallDirs)

# Debian keeps the commands of games in games/, on the default PATH for /usr
# and /usr/local.
set(QUORVEX_INSTALL_BINDIR games CACHE STRING "Folder under the prefix for the quorvex command")
set(QUORVEX_MAINTAINER "Quorvex developers <quorvex@example.org>" CACHE STRING
  "Maintainer named in the Debian package, its changelog and copyright file")
set(QUORVEX_HOMEPAGE "https://quorvex.example.org" CACHE STRING "The game's web page, for the metainfo")
set(QUORVEX_SCREENSHOT_URL "${QUORVEX_HOMEPAGE}/docs" CACHE STRING
  "Web folder that holds the README's screenshots (docs/menu.png, docs/play.png)")

set(QUORVEX_SHARE_DIR ${CMAKE_INSTALL_DATADIR}/quorvex)
set(QUORVEX_PROGRAM_DIR ${CMAKE_INSTALL_LIBEXECDIR}/quorvex)
set(QUORVEX_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/quorvex)
set(QUORVEX_PACKAGING_OUT ${CMAKE_BINARY_DIR}/packaging)

install(TARGETS quorvex RUNTIME DESTINATION ${QUORVEX_PROGRAM_DIR})

# The launcher finds the rest relative to itself, so the tree can be moved
# (an unpacked package, a prefix chosen at install time).
file(RELATIVE_PATH QUORVEX_PREFIX_FROM_BIN
  ${CMAKE_INSTALL_PREFIX}/${QUORVEX_INSTALL_BINDIR} ${CMAKE_INSTALL_PREFIX})
file(RELATIVE_PATH QUORVEX_SHARE_IN_PREFIX
  ${CMAKE_INSTALL_PREFIX} ${CMAKE_INSTALL_PREFIX}/${QUORVEX_SHARE_DIR})
file(RELATIVE_PATH QUORVEX_GAME_IN_PREFIX
  ${CMAKE_INSTALL_PREFIX} ${CMAKE_INSTALL_PREFIX}/${QUORVEX_PROGRAM_DIR}/quorvex)
configure_file(${CMAKE_SOURCE_DIR}/packaging/quorvex.sh.in ${CMAKE_BINARY_DIR}/packaging/quorvex @ONLY)
install(PROGRAMS ${CMAKE_BINARY_DIR}/packaging/quorvex DESTINATION ${QUORVEX_INSTALL_BINDIR})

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
configure_file(${CMAKE_SOURCE_DIR}/packaging/org.quorvex.quorvex.metainfo.xml.in
  ${QUORVEX_PACKAGING_OUT}/org.quorvex.quorvex.metainfo.xml @ONLY)
install(FILES ${QUORVEX_PACKAGING_OUT}/org.quorvex.quorvex.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
if(QUORVEX_ICON_DIR)
  install(DIRECTORY ${QUORVEX_ICON_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
endif()

# The licence in Debian's copyright format, its text taken from LICENSE.
file(READ ${CMAKE_SOURCE_DIR}/LICENSE licence)
string(FIND "${licence}" "Permission" licence_start)
string(SUBSTRING "${licence}" ${licence_start} -1 licence)
string(STRIP "${licence}" licence)
string(REPLACE "\n\n" "\n.\n" licence "${licence}")
string(REPLACE "\n" "\n " licence "${licence}")
set(QUORVEX_LICENCE_TEXT " ${licence}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/LICENSE)
configure_file(${CMAKE_SOURCE_DIR}/packaging/copyright.in ${QUORVEX_PACKAGING_OUT}/copyright @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/changelog.in ${QUORVEX_PACKAGING_OUT}/changelog @ONLY)

# Man page and changelog compressed the way Debian wants them: best, and with
# no name or time stamp in the header, so every build gives the same bytes.
find_program(QUORVEX_GZIP gzip REQUIRED)
set(QUORVEX_GZIPPED)
foreach(pair "${CMAKE_SOURCE_DIR}/packaging/quorvex.6|quorvex.6.gz"
             "${QUORVEX_PACKAGING_OUT}/changelog|changelog.gz")
  string(REPLACE "|" ";" pair "${pair}")
  list(GET pair 0 source)
  list(GET pair 1 target)
  add_custom_command(OUTPUT ${QUORVEX_PACKAGING_OUT}/${target}
    COMMAND sh -c "\"$0\" -9n -c \"$1\" > \"$2\"" ${QUORVEX_GZIP} ${source} ${QUORVEX_PACKAGING_OUT}/${target}
    DEPENDS ${source} VERBATIM)
  list(APPEND QUORVEX_GZIPPED ${QUORVEX_PACKAGING_OUT}/${target})
endforeach()
add_custom_target(packaging_docs ALL DEPENDS ${QUORVEX_GZIPPED})
install(FILES ${QUORVEX_PACKAGING_OUT}/quorvex.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${QUORVEX_PACKAGING_OUT}/copyright ${QUORVEX_PACKAGING_OUT}/changelog.gz
  DESTINATION ${QUORVEX_DOC_DIR})

# Say where the desktop entry went, and when the desktop's menu will not find
# it there (it reads XDG_DATA_DIRS and the player's own data folder).
install(CODE "
  set(share \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}\")
  message(STATUS \"Desktop entry: \$ENV{DESTDIR}\${share}/applications/quorvex.desktop\")
  set(menu_dirs \"\$ENV{XDG_DATA_DIRS}\")
  if(menu_dirs STREQUAL \"\")
    set(menu_dirs /usr/local/share:/usr/share)
  endif()
  if(NOT \"\$ENV{XDG_DATA_HOME}\" STREQUAL \"\")
    string(APPEND menu_dirs \":\$ENV{XDG_DATA_HOME}\")
  elseif(NOT \"\$ENV{HOME}\" STREQUAL \"\")
    string(APPEND menu_dirs \":\$ENV{HOME}/.local/share\")
  endif()
  string(REPLACE \":\" \";\" menu_list \"\${menu_dirs}\")
  set(on_menu FALSE)
  foreach(dir IN LISTS menu_list)
    string(REGEX REPLACE \"/+$\" \"\" dir \"\${dir}\")
    if(dir STREQUAL share)
      set(on_menu TRUE)
    endif()
  endforeach()
  if(NOT on_menu AND \"\$ENV{DESTDIR}\" STREQUAL \"\")
    message(STATUS \"Note: the desktop's menu does not look in \${share} (it reads \${menu_dirs}), \"
      \"so Quorvex will not be listed there. Start it as \${CMAKE_INSTALL_PREFIX}/${QUORVEX_INSTALL_BINDIR}/quorvex, \"
      \"or add \${share} to XDG_DATA_DIRS.\")
  endif()
")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorvex)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Quorvex developers")
set(CPACK_PACKAGE_CONTACT ${QUORVEX_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${QUORVEX_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${QUORVEX_HOMEPAGE})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "brick-breaking arcade game")
set(CPACK_PACKAGE_DESCRIPTION "Steer a paddle with the mouse, bounce the ball and break every brick of
ten levels. Bricks that take several hits, unbreakable metal bricks, bonus
capsules that slow the ball down or speed it up, and all-time totals kept
between games. Drawn with OpenGL, with sound through OpenAL.")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# SDL draws its message boxes with the X server's core fonts.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xfonts-base")
# What the game and the launcher load or run, which no library lookup finds:
# the font, libGL that SDL opens for the GL context, and xmessage (x11-utils),
# in which the launcher shows why the game cannot start. The linked libraries
# come from dpkg-shlibdeps (with the lowest versions the binary needs) when it
# is there, else from the list below. libopengl0: the game links GLVND's
# libOpenGL, which libgl1 does not bring.
set(QUORVEX_RUNTIME_DEPENDS "fonts-liberation, libgl1, x11-utils")
find_program(QUORVEX_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(QUORVEX_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS ${QUORVEX_RUNTIME_DEPENDS})
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libsdl2-2.0-0, libx11-6, libopenal1, libfreetype6, libfontconfig1, libopengl0, libglu1-mesa, ${QUORVEX_RUNTIME_DEPENDS}")
endif()
set(CPACK_STRIP_FILES ON)
include(CPack)
