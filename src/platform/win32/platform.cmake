# The Windows back end, cross-compiled with MinGW-w64: the Win32 API for the
# window, events and message boxes, WGL fonts, and OpenAL32.dll looked for at
# run time. The contract of this file is described in ../sdl/platform.cmake.
# Windows' file names know no case.
set(QUORVEX_PRIVATE_HEADERS "(?i)^windows\\.h$")

file(GLOB QUORVEX_BACKEND_SOURCES CONFIGURE_DEPENDS ${QUORVEX_PLATFORM_DIR}/*.cpp)
set(QUORVEX_FILES_SOURCE ${QUORVEX_PLATFORM_DIR}/files.cpp)
# Windows' OpenGL draws wide lines and display-list fonts, as the desktop's does.
list(APPEND QUORVEX_BACKEND_SOURCES ${QUORVEX_SHARED_DIR}/gl_lines.cpp
  ${QUORVEX_SHARED_DIR}/display_list_font.cpp)

macro(quorvex_link_backend core)
  # Only the system's own DLLs beside the game: the MinGW runtime is linked in,
  # and OpenAL is looked for at run time.
  add_link_options(-static -static-libgcc -static-libstdc++)
  target_link_libraries(${core} PUBLIC opengl32 glu32 gdi32 winmm)
endmacro()
# A window program: started from Explorer it opens no console beside it.
set(QUORVEX_PROGRAM_LINK_OPTIONS -mwindows)

set(QUORVEX_BACKEND_PACKAGE ${CMAKE_SOURCE_DIR}/cmake/windows_package.cmake)

# The decoders' oracles, SDL's BMP reader and freealut, are desktop libraries:
# the Windows run checks the decoders by their own tests. test_sound listens to
# OpenAL Soft's wave-file output, which Windows has not; the Windows end-to-end
# run checks the sounds through a recording OpenAL32.dll. FIFOs, sockets and
# /dev are POSIX kinds of file; the Windows readers' tests refuse a folder and
# the NUL device instead of test_non_regular_files.
set(QUORVEX_BACKEND_SKIPPED_TEST_SUPPORT "/(alut_wav|sdl_bmp)\\.cpp$")
set(QUORVEX_BACKEND_SKIPPED_TESTS "/test_decoder_oracles\\.cpp$" "/test_sound\\.cpp$"
  "/test_non_regular_files\\.cpp$")
