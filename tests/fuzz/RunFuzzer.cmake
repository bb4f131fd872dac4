# Runs one libFuzzer binary for SECONDS on a scratch copy of CORPUS.
# Fails loudly when the fuzzer was never built (no clang on this machine).
if(NOT EXISTS "${FUZZER}")
  message(FATAL_ERROR "fuzzer ${FUZZER} was not built: clang++ and libclang-rt-14-dev are needed "
                      "(run scripts/setup, then rebuild)")
endif()
file(REMOVE_RECURSE "${WORKDIR}")
file(MAKE_DIRECTORY "${WORKDIR}/corpus")
if(EXISTS "${CORPUS}")
  file(GLOB seeds "${CORPUS}/*")
  if(seeds)
    file(COPY ${seeds} DESTINATION "${WORKDIR}/corpus")
  endif()
endif()
execute_process(
  COMMAND "${FUZZER}" -max_total_time=${SECONDS} -print_final_stats=1 -artifact_prefix=${WORKDIR}/ "${WORKDIR}/corpus"
  WORKING_DIRECTORY "${WORKDIR}"
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "fuzzer ${FUZZER} failed (${status}); the crashing input is in ${WORKDIR}")
endif()
