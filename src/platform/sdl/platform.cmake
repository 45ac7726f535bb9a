# The desktop back end: SDL2 for the window, events and message boxes, Mesa's
# OpenGL and GLU, OpenAL Soft, FreeType and fontconfig for the bitmap fonts.
#
# Every back end's platform.cmake sets the same things, read by the root
# CMakeLists.txt (and QUORVEX_PRIVATE_HEADERS by tests/layers/check_layers.py):
#   QUORVEX_BACKEND_SOURCES  its own files and its picks from ../shared/
#   QUORVEX_FILES_SOURCE     the file functions, also linked by the level checker
#   QUORVEX_PRIVATE_HEADERS  system headers only this folder may include (a regex)
#   quorvex_link_backend(core)  a macro giving the game's library its libraries
#   QUORVEX_PROGRAM_LINK_OPTIONS  link options of the game's program alone
#   QUORVEX_BACKEND_PACKAGE  the cmake file that installs or packages the game
#   QUORVEX_BACKEND_BUILD    (optional) a cmake file that builds the game in
#                            place of the root's library and program
# and, when it cannot run them, the tests it leaves out (tests/CMakeLists.txt):
#   QUORVEX_BACKEND_SKIPPED_TESTS         regexes of unit test files it leaves out
#   QUORVEX_BACKEND_SKIPPED_TEST_SUPPORT  regexes of tests/support files it leaves out
#   QUORVEX_BACKEND_HEADLESS              no display: no GL tests, the soak without X
#   QUORVEX_BACKEND_TEST_FOLDERS          the test folders it runs, when not all
set(QUORVEX_PRIVATE_HEADERS "^SDL")

file(GLOB QUORVEX_BACKEND_SOURCES CONFIGURE_DEPENDS ${QUORVEX_PLATFORM_DIR}/*.cpp)
set(QUORVEX_FILES_SOURCE ${QUORVEX_SHARED_DIR}/posix_files.cpp
  ${QUORVEX_SHARED_DIR}/plain_file_hooks.cpp)
list(APPEND QUORVEX_BACKEND_SOURCES ${QUORVEX_SHARED_DIR}/gl_lines.cpp
  ${QUORVEX_SHARED_DIR}/display_list_font.cpp ${QUORVEX_SHARED_DIR}/linked_openal.cpp
  ${QUORVEX_SHARED_DIR}/event_sleep.cpp ${QUORVEX_FILES_SOURCE})

macro(quorvex_link_backend core)
  find_package(SDL2 REQUIRED)
  find_package(OpenGL REQUIRED)
  find_package(OpenAL REQUIRED)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
  pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
  pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
  target_link_libraries(${core} PUBLIC
    SDL2::SDL2 OpenGL::GL OpenGL::GLU ${OPENAL_LIBRARY}
    PkgConfig::FREETYPE PkgConfig::FONTCONFIG PkgConfig::X11 m)
  target_include_directories(${core} PUBLIC ${OPENAL_INCLUDE_DIR})
endmacro()

set(QUORVEX_BACKEND_PACKAGE ${CMAKE_SOURCE_DIR}/cmake/install.cmake)
