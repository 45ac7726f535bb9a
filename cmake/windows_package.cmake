# The Windows game is a folder: the program beside its files, shipped as one
# ZIP (cpack in the build folder writes quorvex-<version>-windows-x64.zip).
install(TARGETS quorvex RUNTIME DESTINATION .)

# The hand-written files come from data/ itself rather than from the build's
# game folder, where a developer's runs have left their own Scores.ini.
foreach(f ${QUORVEX_DATA_FILES})
  get_filename_component(subdir ${f} DIRECTORY)
  install(FILES ${CMAKE_SOURCE_DIR}/data/${f} DESTINATION ./${subdir})
endforeach()
install(DIRECTORY ${QUORVEX_GAME_DIR}/Textures ${QUORVEX_GAME_DIR}/Sounds DESTINATION .)

# Notepad shows either line end nowadays; older ones want CRLF.
configure_file(${CMAKE_SOURCE_DIR}/packaging/windows/README.txt
  ${CMAKE_BINARY_DIR}/packaging/README.txt @ONLY NEWLINE_STYLE CRLF)
install(FILES ${CMAKE_BINARY_DIR}/packaging/README.txt DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME quorvex)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME quorvex-${PROJECT_VERSION}-windows-x64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
include(CPack)
