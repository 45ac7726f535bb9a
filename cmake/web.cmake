# The browser build: the game compiled to WebAssembly with Emscripten, its game
# folder and glyph files packed into the page's virtual file system. The game
# folder and the glyph files come from a native build (QUORVEX_HOST_DIR), as
# scripts/build-web.sh makes them.
set(QUORVEX_HOST_DIR "" CACHE PATH "Native build folder holding game/ and fonts/")
if(NOT IS_DIRECTORY "${QUORVEX_HOST_DIR}/game" OR NOT IS_DIRECTORY "${QUORVEX_HOST_DIR}/fonts")
  message(FATAL_ERROR "QUORVEX_HOST_DIR must name a native build with game/ and fonts/")
endif()

# The sources are src/platform/web/platform.cmake's.
set(QUORVEX_PAGE_DIR ${QUORVEX_PLATFORM_DIR}/page)

add_executable(quorvex ${QUORVEX_CORE_SOURCES} ${QUORVEX_BACKEND_SOURCES})
set_target_properties(quorvex PROPERTIES SUFFIX ".js")
target_include_directories(quorvex PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_compile_definitions(quorvex PRIVATE QUORVEX_VERSION="${PROJECT_VERSION}")
# The canvas is as wide as the device pixels it covers: the text has fonts for
# every width.
target_compile_definitions(quorvex PRIVATE QUORVEX_FONTS_FOR_ANY_WIDTH)
target_link_options(quorvex PRIVATE
  -O2
  -sUSE_GLFW=3 -sLEGACY_GL_EMULATION=1 -lopenal -lidbfs.js -sFORCE_FILESYSTEM=1
  # Message boxes wait for OK and each frame waits for the display: the game's
  # own loop runs unchanged, suspended at those points.
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
  -sALLOW_MEMORY_GROWTH=1
  -sEXPORTED_RUNTIME_METHODS=[FS,addRunDependency,removeRunDependency,UTF8ToString]
  "SHELL:--pre-js ${QUORVEX_PAGE_DIR}/pre.js")
set_property(TARGET quorvex APPEND PROPERTY LINK_DEPENDS ${QUORVEX_PAGE_DIR}/pre.js
  ${QUORVEX_PAGE_DIR}/index.html)  # the page is copied after each link

# The game folder and the glyphs in a package of their own (quorvex.data and
# its loader quorvex-data.js), so another game folder can be packed for the
# same program, as the browser tests do.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(QUORVEX_FILE_PACKAGER ${EMSCRIPTEN_ROOT_PATH}/tools/file_packager.py)
file(GLOB_RECURSE QUORVEX_PACKED_FILES CONFIGURE_DEPENDS
  ${QUORVEX_HOST_DIR}/game/* ${QUORVEX_HOST_DIR}/fonts/*)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/quorvex.data ${CMAKE_BINARY_DIR}/quorvex-data.js
  COMMAND ${Python3_EXECUTABLE} ${QUORVEX_FILE_PACKAGER} quorvex.data
    --preload ${QUORVEX_HOST_DIR}/game@/game ${QUORVEX_HOST_DIR}/fonts@/fonts
    --js-output=quorvex-data.js
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/seal_web_data.py quorvex.data
    quorvex-data.js
  DEPENDS ${QUORVEX_PACKED_FILES} ${CMAKE_SOURCE_DIR}/tools/seal_web_data.py
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  COMMENT "Packing the game folder and the glyphs")
add_custom_target(quorvex_data ALL
  DEPENDS ${CMAKE_BINARY_DIR}/quorvex.data ${CMAKE_BINARY_DIR}/quorvex-data.js)

add_custom_command(TARGET quorvex POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy ${QUORVEX_PAGE_DIR}/index.html ${CMAKE_BINARY_DIR}/index.html)

# The level editor: its page and script, and the level checker with the
# game's picture reader compiled to WebAssembly (quorvex-levels.js and .wasm),
# a module of its own that the game's page also asks about a shared level.
set(QUORVEX_TOOLS_DIR ${CMAKE_SOURCE_DIR}/tools)
add_executable(quorvex_levels ${QUORVEX_TOOLS_DIR}/level_check_web.cpp
  ${QUORVEX_TOOLS_DIR}/level_check.cpp ${QUORVEX_TOOLS_DIR}/reader_messages.cpp
  ${CMAKE_SOURCE_DIR}/src/playfield/level_format.cpp ${CMAKE_SOURCE_DIR}/src/assets/bmp.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/text_file.cpp ${CMAKE_SOURCE_DIR}/src/platform/message_box.cpp
  ${QUORVEX_FILES_SOURCE} ${QUORVEX_SHARED_DIR}/plain_file_hooks.cpp)
set_target_properties(quorvex_levels PROPERTIES OUTPUT_NAME quorvex-levels SUFFIX ".js")
target_include_directories(quorvex_levels PRIVATE ${QUORVEX_TOOLS_DIR} ${CMAKE_SOURCE_DIR}/src)
target_link_options(quorvex_levels PRIVATE
  -O2 -sMODULARIZE=1 -sEXPORT_NAME=QuorvexLevels -sFORCE_FILESYSTEM=1 -sALLOW_MEMORY_GROWTH=1
  -sEXPORTED_RUNTIME_METHODS=[FS,ccall,UTF8ToString,addRunDependency,removeRunDependency])
set(QUORVEX_EDITOR_OUTPUTS)
foreach(f editor.html editor.js level-link.js replay-link.js)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/${f}
    COMMAND ${CMAKE_COMMAND} -E copy ${QUORVEX_PAGE_DIR}/${f} ${CMAKE_BINARY_DIR}/${f}
    DEPENDS ${QUORVEX_PAGE_DIR}/${f})
  list(APPEND QUORVEX_EDITOR_OUTPUTS ${CMAKE_BINARY_DIR}/${f})
endforeach()
add_custom_target(quorvex_editor_page ALL DEPENDS ${QUORVEX_EDITOR_OUTPUTS})
# The game's page is copied when the game is linked: a changed page relinks it.
set_property(TARGET quorvex APPEND PROPERTY LINK_DEPENDS ${QUORVEX_PAGE_DIR}/index.html)

# Installable and offline: the web app manifest with the app icons (painted by
# the native build's tools/gen_web_icons), and the service worker that keeps
# the page's files, its cache named after a digest of all of them, so a new
# build replaces it.
if(NOT IS_DIRECTORY "${QUORVEX_HOST_DIR}/web-icons")
  message(FATAL_ERROR "QUORVEX_HOST_DIR must hold web-icons/ (the web_icons target)")
endif()
set(QUORVEX_WEB_ICONS icon-192.png icon-512.png)
set(QUORVEX_OFFLINE_FILES index.html quorvex.js quorvex.wasm quorvex-data.js quorvex.data
  quorvex.webmanifest ${QUORVEX_WEB_ICONS}
  editor.html editor.js level-link.js replay-link.js quorvex-levels.js quorvex-levels.wasm)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/quorvex.webmanifest
  COMMAND ${CMAKE_COMMAND} -E copy ${QUORVEX_PAGE_DIR}/quorvex.webmanifest
    ${CMAKE_BINARY_DIR}/quorvex.webmanifest
  DEPENDS ${QUORVEX_PAGE_DIR}/quorvex.webmanifest)
set(QUORVEX_WEB_ICON_OUTPUTS)
foreach(icon ${QUORVEX_WEB_ICONS})
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/${icon}
    COMMAND ${CMAKE_COMMAND} -E copy ${QUORVEX_HOST_DIR}/web-icons/${icon} ${CMAKE_BINARY_DIR}/${icon}
    DEPENDS ${QUORVEX_HOST_DIR}/web-icons/${icon})
  list(APPEND QUORVEX_WEB_ICON_OUTPUTS ${CMAKE_BINARY_DIR}/${icon})
endforeach()
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/sw.js
  COMMAND ${CMAKE_COMMAND} -DTEMPLATE=${QUORVEX_PAGE_DIR}/sw.js -DOUTPUT=${CMAKE_BINARY_DIR}/sw.js
    "-DFILES=${QUORVEX_OFFLINE_FILES}" -P ${CMAKE_SOURCE_DIR}/cmake/web_worker.cmake
  DEPENDS quorvex quorvex_levels ${QUORVEX_EDITOR_OUTPUTS} ${CMAKE_BINARY_DIR}/quorvex.data ${CMAKE_BINARY_DIR}/quorvex-data.js
    ${CMAKE_BINARY_DIR}/quorvex.webmanifest ${QUORVEX_WEB_ICON_OUTPUTS}
    ${QUORVEX_PAGE_DIR}/sw.js ${QUORVEX_PAGE_DIR}/index.html ${CMAKE_SOURCE_DIR}/cmake/web_worker.cmake
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  COMMENT "Writing the service worker for this build"
  VERBATIM)
add_custom_target(quorvex_offline ALL DEPENDS ${CMAKE_BINARY_DIR}/sw.js)
