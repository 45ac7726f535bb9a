# Packs the Windows ZIP and unpacks it where the Windows scenarios play it:
#   cmake -DBUILD_DIR=... -DZIP=... -DOUT=... -P unpack_windows_zip.cmake
execute_process(COMMAND ${CMAKE_CPACK_COMMAND} -G ZIP WORKING_DIRECTORY ${BUILD_DIR}
  RESULT_VARIABLE packed OUTPUT_QUIET)
if(NOT packed EQUAL 0)
  message(FATAL_ERROR "cpack failed (${packed})")
endif()
file(REMOVE_RECURSE ${OUT})
file(ARCHIVE_EXTRACT INPUT ${ZIP} DESTINATION ${OUT})
