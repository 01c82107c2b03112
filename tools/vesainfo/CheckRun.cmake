# Runs PROGRAM with CARD and checks its exit code and one line of its output.
execute_process(COMMAND ${PROGRAM} ${CARD} RESULT_VARIABLE code OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT code EQUAL EXPECT_CODE)
  message(FATAL_ERROR "vesainfo ${CARD}: exit code ${code}, expected ${EXPECT_CODE}\n${output}${errors}")
endif()
string(FIND "${output}" "${EXPECT_LINE}\n" at)
if(at EQUAL -1)
  message(FATAL_ERROR "vesainfo ${CARD}: no line \"${EXPECT_LINE}\" in\n${output}")
endif()
