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

# The program's resources: the icon, painted at build time with the Linux
# icons, the version and the manifest (packaging/windows/quorvex.rc.in).
enable_language(RC)
string(REPLACE "." "," QUORVEX_VERSION_COMMAS "${PROJECT_VERSION}.0.0")
set(QUORVEX_VERSION_DOTS "${PROJECT_VERSION}.0.0")
set(QUORVEX_WINDOWS_DIR ${CMAKE_BINARY_DIR}/packaging)
set(QUORVEX_WINDOWS_ICON ${QUORVEX_WINDOWS_DIR}/quorvex.ico)
set(QUORVEX_WINDOWS_MANIFEST ${QUORVEX_WINDOWS_DIR}/quorvex.exe.manifest)
configure_file(${CMAKE_SOURCE_DIR}/packaging/windows/quorvex.exe.manifest.in ${QUORVEX_WINDOWS_MANIFEST} @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/windows/quorvex.rc.in ${QUORVEX_WINDOWS_DIR}/quorvex.rc @ONLY)
# The small sizes as bitmaps, which every Windows draws; 256 as PNG, as
# Explorer's large views want it.
set(QUORVEX_WINDOWS_ICON_BITMAPS)
foreach(size 16 32 48 64 128)
  list(APPEND QUORVEX_WINDOWS_ICON_BITMAPS ${QUORVEX_HOST_ICON_DIR}/hicolor/${size}x${size}/apps/quorvex.png)
endforeach()
set(QUORVEX_WINDOWS_ICON_PNG ${QUORVEX_HOST_ICON_DIR}/hicolor/256x256/apps/quorvex.png)
find_program(QUORVEX_ICOTOOL icotool REQUIRED)
add_custom_command(OUTPUT ${QUORVEX_WINDOWS_ICON}
  COMMAND ${QUORVEX_ICOTOOL} -c -o ${QUORVEX_WINDOWS_ICON} ${QUORVEX_WINDOWS_ICON_BITMAPS}
    --raw=${QUORVEX_WINDOWS_ICON_PNG}
  DEPENDS ${QUORVEX_WINDOWS_ICON_BITMAPS} ${QUORVEX_WINDOWS_ICON_PNG}
  COMMENT "Packing the icon")
target_sources(quorvex PRIVATE ${QUORVEX_WINDOWS_DIR}/quorvex.rc)
# The known folders (Program Files, the player's LocalAppData) come from the shell.
target_link_libraries(quorvex_core PUBLIC shell32 ole32)
set_source_files_properties(${QUORVEX_WINDOWS_DIR}/quorvex.rc PROPERTIES
  OBJECT_DEPENDS "${QUORVEX_WINDOWS_ICON};${QUORVEX_WINDOWS_MANIFEST}")

# Players get the program without its debug information (2 MB of the
# 2.6); developers find it in quorvex.exe.debug beside the build's exe, which
# a debugger picks up through the link the program keeps to it. The game
# folder takes the stripped program.
add_custom_command(TARGET quorvex POST_BUILD
  COMMAND ${CMAKE_OBJCOPY} --only-keep-debug $<TARGET_FILE_NAME:quorvex> $<TARGET_FILE_NAME:quorvex>.debug
  COMMAND ${CMAKE_STRIP} --strip-all $<TARGET_FILE_NAME:quorvex>
  COMMAND ${CMAKE_OBJCOPY} --add-gnu-debuglink=$<TARGET_FILE_NAME:quorvex>.debug $<TARGET_FILE_NAME:quorvex>
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:quorvex> ${QUORVEX_GAME_DIR}/$<TARGET_FILE_NAME:quorvex>
  WORKING_DIRECTORY $<TARGET_FILE_DIR:quorvex>
  VERBATIM)

# The installer (scripts/build-windows.sh builds it): the ZIP's files into
# Program Files, with a shortcut and an uninstaller.
set(QUORVEX_INSTALLER_FILE ${CMAKE_BINARY_DIR}/quorvex-${PROJECT_VERSION}-windows-x64-setup.exe)
set(QUORVEX_INSTALLER_STAGE ${CMAKE_BINARY_DIR}/installer-stage)
set(QUORVEX_INSTALLER_REMOVALS ${QUORVEX_WINDOWS_DIR}/uninstall-files.nsh)
configure_file(${CMAKE_SOURCE_DIR}/packaging/windows/installer.nsi.in ${QUORVEX_WINDOWS_DIR}/installer.nsi @ONLY)
add_custom_target(windows_installer
  COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${CMAKE_BINARY_DIR} -DSCRIPT=${QUORVEX_WINDOWS_DIR}/installer.nsi
    -DSTAGE=${QUORVEX_INSTALLER_STAGE} -DREMOVALS=${QUORVEX_INSTALLER_REMOVALS}
    -P ${CMAKE_SOURCE_DIR}/cmake/windows_installer.cmake
  DEPENDS quorvex game_data game_assets
  COMMENT "Building ${QUORVEX_INSTALLER_FILE}")
