find_package(GTest REQUIRED)
include(GoogleTest)

# slau_add_gtest(NAME LABEL label SOURCES ... LIBS ...)
# A GoogleTest program whose cases CTest runs one by one, under a label.
function(slau_add_gtest name)
  cmake_parse_arguments(ARG "" "LABEL" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main slau_options)
  # NO_PRETTY_VALUES: a case's name, not the bytes of its parameter, ends a
  # test's name in CTest.
  gtest_discover_tests(${name}
    NO_PRETTY_VALUES
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS ${ARG_LABEL} ENVIRONMENT "LC_ALL=C.UTF-8")
endfunction()

# slau_add_qtest(NAME SOURCES ... LIBS ...)
# A Qt Test program for the windows, run offscreen.
function(slau_add_qtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} Qt6::Test slau_options)
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES LABELS ui
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8")
endfunction()
