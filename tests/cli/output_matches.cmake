# cmake -DCOMMAND=<program|arg|...> -DEXPECTED=<file> -P output_matches.cmake
# Runs the command (words separated by "|") and fails unless it exits 0 and
# its standard output is the file's content byte for byte.
string(REPLACE "|" ";" command "${COMMAND}")
execute_process(COMMAND ${command} RESULT_VARIABLE status OUTPUT_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "exit status ${status}")
endif()
file(READ "${EXPECTED}" expected)
if(NOT output STREQUAL expected)
  message(FATAL_ERROR "output differs from ${EXPECTED}:\n${output}")
endif()
