# Each library is every .cpp under its folder; adding a file needs no CMake edit.
function(appbox_library name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
  endif()
endfunction()

# Links a library's dependencies whether it has sources yet or not.
function(appbox_link name)
  get_target_property(type ${name} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_link_libraries(${name} INTERFACE ${ARGN})
  else()
    target_link_libraries(${name} PUBLIC ${ARGN})
  endif()
endfunction()

# One test program per folder of tests: *_test.cpp run with leak detection,
# *_gltest.cpp create GL contexts and run without it (Mesa leaks at exit).
# Each plain GoogleTest case is its own CTest test, in a fresh process. GL tests
# run one process per test suite: starting a process with a GL context costs
# more than most GL tests, so a suite shares one process (its fixture sets up
# a fresh engine for every case).
function(appbox_tests name dir)
  file(GLOB_RECURSE plain CONFIGURE_DEPENDS ${dir}/*_test.cpp)
  file(GLOB_RECURSE gl CONFIGURE_DEPENDS ${dir}/*_gltest.cpp)
  set(support ${PROJECT_SOURCE_DIR}/tests/support)
  if(plain)
    add_executable(${name}_tests ${plain} ${support}/leak_suppressions.cpp ${support}/test_environment.cpp)
    target_link_libraries(${name}_tests PRIVATE ${ARGN} test_support GTest::gtest_main GTest::gmock)
    gtest_discover_tests(${name}_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
      PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy")
  endif()
  if(gl)
    add_executable(${name}_gltests ${gl} ${support}/leak_suppressions.cpp ${support}/gl_leak_options.cpp
      ${support}/test_environment.cpp)
    target_link_libraries(${name}_gltests PRIVATE ${ARGN} test_support GTest::gtest_main GTest::gmock)
    appbox_gl_suites(${name}_gltests ${gl})
  endif()
endfunction()

# One CTest test per GoogleTest suite found in the GL test sources
# (TEST, TEST_F and TEST_P; parameterised suites run under their instance prefix).
function(appbox_gl_suites target)
  set(suites)
  foreach(file ${ARGN})
    file(READ ${file} text)
    # A file that says so runs each of its cases in a process of its own
    # (director loop types and the widget application are chosen once per process).
    string(FIND "${text}" "// ctest: one process per test" own)
    if(NOT own EQUAL -1)
      string(REGEX MATCHALL "TEST(_F)?[ \t\n]*\\([ \t\n]*[A-Za-z_][A-Za-z0-9_]*[ \t\n]*,[ \t\n]*[A-Za-z_][A-Za-z0-9_]*" found "${text}")
      foreach(hit ${found})
        string(REGEX REPLACE ".*\\([ \t\n]*" "" pair "${hit}")
        string(REGEX REPLACE "[ \t\n]*,[ \t\n]*" "." pair "${pair}")
        add_test(NAME ${target}.${pair} COMMAND ${target} --gtest_filter=${pair})
        set_tests_properties(${target}.${pair} PROPERTIES
          ENVIRONMENT "SDL_AUDIODRIVER=dummy" LABELS gl
          FAIL_REGULAR_EXPRESSION "Running 0 tests")
      endforeach()
      continue()
    endif()
    string(REGEX MATCHALL "TEST(_F)?[ \t\n]*\\([ \t\n]*[A-Za-z_][A-Za-z0-9_]*" found "${text}")
    foreach(hit ${found})
      string(REGEX REPLACE ".*\\([ \t\n]*" "" suite "${hit}")
      list(APPEND suites ${suite})
    endforeach()
    string(REGEX MATCHALL "TEST_P[ \t\n]*\\([ \t\n]*[A-Za-z_][A-Za-z0-9_]*" found "${text}")
    foreach(hit ${found})
      string(REGEX REPLACE ".*\\([ \t\n]*" "" suite "${hit}")
      list(APPEND suites "*/${suite}")
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES suites)
  foreach(suite ${suites})
    string(REPLACE "*/" "" shown "${suite}")
    add_test(NAME ${target}.${shown} COMMAND ${target} --gtest_filter=${suite}.*)
    set_tests_properties(${target}.${shown} PROPERTIES
      ENVIRONMENT "SDL_AUDIODRIVER=dummy" LABELS gl
      FAIL_REGULAR_EXPRESSION "Running 0 tests")
  endforeach()
endfunction()
