# Builds the Windows installer from the files the ZIP holds:
#   cmake -DBUILD_DIR=... -DSCRIPT=installer.nsi -DSTAGE=... -DREMOVALS=... -P windows_installer.cmake
# (the windows_installer target of a Windows build passes them). makensis
# reads the staged folder and the list of what the uninstaller removes.
file(REMOVE_RECURSE ${STAGE})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${STAGE}
  RESULT_VARIABLE installed OUTPUT_QUIET)
if(NOT installed EQUAL 0)
  message(FATAL_ERROR "staging the game folder failed (${installed})")
endif()

# The deepest folders first, so each is empty when it is removed.
file(GLOB_RECURSE files RELATIVE ${STAGE} ${STAGE}/*)
list(SORT files)
set(lines)
set(folders)
set(bytes 0)
foreach(f ${files})
  file(SIZE ${STAGE}/${f} size)
  math(EXPR bytes "${bytes} + ${size}")
  string(REPLACE "/" "\\" name "${f}")
  string(APPEND lines "  Delete \"$INSTDIR\\${name}\"\n")
  get_filename_component(folder ${f} DIRECTORY)
  while(folder)
    list(APPEND folders ${folder})
    get_filename_component(folder ${folder} DIRECTORY)
  endwhile()
endforeach()
list(REMOVE_DUPLICATES folders)
list(SORT folders ORDER DESCENDING)
foreach(folder ${folders})
  string(REPLACE "/" "\\" name "${folder}")
  string(APPEND lines "  RMDir \"$INSTDIR\\${name}\"\n")
endforeach()
file(WRITE ${REMOVALS} "${lines}")

find_program(MAKENSIS makensis)
if(NOT MAKENSIS)
  message(FATAL_ERROR "makensis not found: scripts/install-deps.sh --windows installs nsis")
endif()
# What "Apps & features" shows as the size, in KiB.
math(EXPR kib "(${bytes} + 1023) / 1024")
execute_process(COMMAND ${MAKENSIS} -V2 -NOCD -DINSTALLED_KB=${kib} ${SCRIPT} WORKING_DIRECTORY ${BUILD_DIR}
  RESULT_VARIABLE made)
if(NOT made EQUAL 0)
  message(FATAL_ERROR "makensis failed (${made})")
endif()
