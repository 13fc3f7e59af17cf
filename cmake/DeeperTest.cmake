include(GoogleTest)

# Every test runs with its own configuration folder, so no test ever reads or
# writes the preferences of the person running ./test.
set(DEEPER_TEST_ENVIRONMENT
  "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy;MESA_GLES_VERSION_OVERRIDE=3.0;XDG_CONFIG_HOME=${PROJECT_BINARY_DIR}/test-output/config")

# deeper_add_test(name SOURCES a.cpp b.cpp LIBS lib...)
function(deeper_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  deeper_warnings(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    DEEPER_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    DEEPER_TEST_OUTPUT_DIR="${PROJECT_BINARY_DIR}/test-output"
    DEEPER_ASSET_DIR="${DEEPER_ASSET_DIR}")
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "${DEEPER_TEST_ENVIRONMENT}")
endfunction()
