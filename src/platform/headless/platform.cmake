# The headless back end: no window, no GL context, no sound device. The game's
# start-up and update run as on any other; its drawing goes to OpenGL entry
# points that do nothing (null_gl.cpp) and its sounds to an OpenAL that plays
# nothing (null_openal.cpp). It runs the unit suite and the soak without a
# display, and it is the skeleton a new back end starts from: each of its files
# implements one header of src/platform/ and says what a real back end does
# there. The contract of this file is described in ../sdl/platform.cmake.
#
#   cmake -S . -B build-headless -G Ninja -DQUORVEX_PLATFORM=headless -DQUORVEX_TESTS=ON

# It includes no system header that another folder could not.
set(QUORVEX_PRIVATE_HEADERS "")

file(GLOB QUORVEX_BACKEND_SOURCES CONFIGURE_DEPENDS ${QUORVEX_PLATFORM_DIR}/*.cpp)
# The files are the system's own, as on the desktop; the wide lines are drawn
# with GL calls, which here do nothing.
set(QUORVEX_FILES_SOURCE ${QUORVEX_SHARED_DIR}/posix_files.cpp
  ${QUORVEX_SHARED_DIR}/plain_file_hooks.cpp)
list(APPEND QUORVEX_BACKEND_SOURCES ${QUORVEX_SHARED_DIR}/gl_lines.cpp ${QUORVEX_FILES_SOURCE})

macro(quorvex_link_backend core)
  # The GL and GLU headers are Mesa's, for the types and constants; no GL
  # library is linked.
  find_path(QUORVEX_GL_INCLUDE_DIR GL/glu.h REQUIRED)
  target_include_directories(${core} PUBLIC ${QUORVEX_GL_INCLUDE_DIR})
  target_link_libraries(${core} PUBLIC m)
endmacro()

# Nothing to install: it is a build for tests and for new back ends.
set(QUORVEX_BACKEND_PACKAGE "")

# What its tests cannot have: a display (so the soak runs without an X server
# of its own), GL pixels (the gl and frames suites), OpenAL Soft's wave-file
# output (test_sound) and the desktop libraries that are the decoders' oracles.
set(QUORVEX_BACKEND_HEADLESS ON)
set(QUORVEX_BACKEND_SKIPPED_TESTS "/test_sound\\.cpp$" "/test_decoder_oracles\\.cpp$")
set(QUORVEX_BACKEND_SKIPPED_TEST_SUPPORT "/(alut_wav|sdl_bmp)\\.cpp$")
set(QUORVEX_BACKEND_TEST_FOLDERS soak layers replays)
