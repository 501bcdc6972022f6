# Runs one fuzz target for SECONDS on its seed corpus. New inputs go to a scratch
# folder, so the committed corpus is never written; a finding fails the run. Inputs are
# held to 4 KiB: every header form fits many times over, and each run stays thousands of
# executions a second instead of spending them on large pictures.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/new ${WORK}/artifacts)
execute_process(
  COMMAND ${BINARY} -max_total_time=${SECONDS} -max_len=4096 -rss_limit_mb=2048 -timeout=10 -print_final_stats=1
          -artifact_prefix=${WORK}/artifacts/ ${WORK}/new ${CORPUS}
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${BINARY} found a fault; the input is in ${WORK}/artifacts")
endif()
