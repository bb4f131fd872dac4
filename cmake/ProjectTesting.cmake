# ew_test(name LABEL area SOURCES ... LIBS ... [ENVIRONMENT k=v ...])
# One GoogleTest binary; each TEST becomes a CTest case carrying the area label
# so `ctest -L engine` runs one area alone. Discovery runs at test time so a
# sanitizer build does not run every binary while linking.
function(ew_test name)
  cmake_parse_arguments(ARG "" "LABEL" "SOURCES;LIBS;ENVIRONMENT" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE emberwild_options ${ARG_LIBS} GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS "${ARG_LABEL}"
               ENVIRONMENT "ALSOFT_DRIVERS=null;XDG_DATA_HOME=${CMAKE_BINARY_DIR}/test-data;ASAN_OPTIONS=detect_leaks=1:abort_on_error=0;UBSAN_OPTIONS=print_stacktrace=1;${ARG_ENVIRONMENT}"
               TIMEOUT 300)
endfunction()
