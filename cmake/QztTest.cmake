# qzt_add_test(<name> SOURCES <files...> LIBS <targets...> [LABELS <labels...>] [ENV <VAR=value...>]
#              [TIMEOUT <seconds>] [SERIAL])
# One executable per test file group, registered with CTest through gtest_discover_tests.
# SERIAL: the tests run alone, for those that keep real time with another process.
include(GoogleTest)

function(qzt_add_test name)
  cmake_parse_arguments(T "SERIAL" "TIMEOUT" "SOURCES;LIBS;LABELS;ENV" ${ARGN})
  set(properties)
  if(T_TIMEOUT)
    set(properties TIMEOUT ${T_TIMEOUT})
  endif()
  if(T_SERIAL)
    list(APPEND properties RUN_SERIAL TRUE)
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} qzt_temp_folder GTest::gtest GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    QZT_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    QZT_BINARY_DIR="${PROJECT_BINARY_DIR}")
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS "${T_LABELS}" ENVIRONMENT "${T_ENV}" ${properties})
endfunction()
