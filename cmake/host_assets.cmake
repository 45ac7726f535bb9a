# A cross build cannot run the asset generator it would build, so it takes the
# pictures and sounds from a game folder made by a build for this machine
# (scripts/build-windows.sh makes one): the same files as the desktop build's.
set(QUORVEX_HOST_GAME_DIR "" CACHE PATH "Game folder of a native build whose pictures and sounds are copied")
if(NOT IS_DIRECTORY "${QUORVEX_HOST_GAME_DIR}/Textures" OR NOT IS_DIRECTORY "${QUORVEX_HOST_GAME_DIR}/Sounds")
  message(FATAL_ERROR "QUORVEX_HOST_GAME_DIR must name a native build's game folder "
    "(with Textures/ and Sounds/); scripts/build-windows.sh sets it")
endif()
add_custom_target(game_assets ALL
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${QUORVEX_HOST_GAME_DIR}/Textures ${QUORVEX_GAME_DIR}/Textures
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${QUORVEX_HOST_GAME_DIR}/Sounds ${QUORVEX_GAME_DIR}/Sounds
  COMMENT "Copying the pictures and sounds of ${QUORVEX_HOST_GAME_DIR}")
# The icons the native build painted beside that game folder.
get_filename_component(QUORVEX_HOST_ICON_DIR ${QUORVEX_HOST_GAME_DIR}/../icons ABSOLUTE)
if(NOT IS_DIRECTORY "${QUORVEX_HOST_ICON_DIR}/hicolor")
  message(FATAL_ERROR "no icons at ${QUORVEX_HOST_ICON_DIR}: build the native build's game_assets first")
endif()
