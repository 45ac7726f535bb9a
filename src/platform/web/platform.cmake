# The browser back end, compiled with Emscripten: GLFW on a canvas, the legacy
# GL emulation, Emscripten's OpenAL and the page's file system. It builds the
# game as one program with its page (cmake/web.cmake). The contract of this
# file is described in ../sdl/platform.cmake.
set(QUORVEX_PRIVATE_HEADERS "^emscripten")

# Its services are linked into the one program.
file(GLOB_RECURSE QUORVEX_BACKEND_SOURCES CONFIGURE_DEPENDS ${QUORVEX_PLATFORM_DIR}/*.cpp)
# The desktop's file functions are plain POSIX, which the page's file system
# offers too; web/files.cpp adds the lasting store through their hooks.
set(QUORVEX_FILES_SOURCE ${QUORVEX_SHARED_DIR}/posix_files.cpp)
# Emscripten links its OpenAL as the desktop links OpenAL Soft: the same table
# of entry points.
list(APPEND QUORVEX_BACKEND_SOURCES ${QUORVEX_FILES_SOURCE}
  ${QUORVEX_SHARED_DIR}/linked_openal.cpp ${QUORVEX_SHARED_DIR}/event_sleep.cpp)

# The whole build, page and packing included, in place of the root's library
# and program.
set(QUORVEX_BACKEND_BUILD ${CMAKE_SOURCE_DIR}/cmake/web.cmake)
