# The browser build: the game compiled to WebAssembly with Emscripten, its game
# folder and glyph files packed into the page's virtual file system. The game
# folder and the glyph files come from a native build (QUORVEX_HOST_DIR), as
# scripts/build-web.sh makes them.
set(QUORVEX_HOST_DIR "" CACHE PATH "Native build folder holding game/ and fonts/")
if(NOT IS_DIRECTORY "${QUORVEX_HOST_DIR}/game" OR NOT IS_DIRECTORY "${QUORVEX_HOST_DIR}/fonts")
  message(FATAL_ERROR "QUORVEX_HOST_DIR must name a native build with game/ and fonts/")
endif()

file(GLOB_RECURSE QUORVEX_CORE_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*.cpp)
list(FILTER QUORVEX_CORE_SOURCES EXCLUDE REGEX "/src/platform/(sdl|win32|web)/")
file(GLOB_RECURSE QUORVEX_BACKEND_SOURCES CONFIGURE_DEPENDS ${QUORVEX_PLATFORM_DIR}/*.cpp)
set(QUORVEX_PAGE_DIR ${QUORVEX_PLATFORM_DIR}/page)

add_executable(quorvex ${QUORVEX_CORE_SOURCES} ${QUORVEX_BACKEND_SOURCES})
set_target_properties(quorvex PROPERTIES SUFFIX ".js")
target_include_directories(quorvex PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_compile_definitions(quorvex PRIVATE QUORVEX_VERSION="${PROJECT_VERSION}")
file(GLOB_RECURSE QUORVEX_PACKED_FILES CONFIGURE_DEPENDS
  ${QUORVEX_HOST_DIR}/game/* ${QUORVEX_HOST_DIR}/fonts/*)
set_property(TARGET quorvex APPEND PROPERTY LINK_DEPENDS
  ${QUORVEX_PAGE_DIR}/pre.js ${QUORVEX_PACKED_FILES})
target_link_options(quorvex PRIVATE
  -O2
  -sUSE_GLFW=3 -sLEGACY_GL_EMULATION=1 -lopenal -lidbfs.js
  # Message boxes wait for OK and each frame waits for the display: the game's
  # own loop runs unchanged, suspended at those points.
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
  # The page learns that the game ended when main returns or _exit is called.
  -sEXIT_RUNTIME=1
  -sALLOW_MEMORY_GROWTH=1
  -sEXPORTED_RUNTIME_METHODS=[FS,addRunDependency,removeRunDependency,UTF8ToString]
  "SHELL:--pre-js ${QUORVEX_PAGE_DIR}/pre.js"
  "SHELL:--preload-file ${QUORVEX_HOST_DIR}/game@/game"
  "SHELL:--preload-file ${QUORVEX_HOST_DIR}/fonts@/fonts")

add_custom_command(TARGET quorvex POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy ${QUORVEX_PAGE_DIR}/index.html ${CMAKE_BINARY_DIR}/index.html)
