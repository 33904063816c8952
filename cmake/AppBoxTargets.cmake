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
# Each GoogleTest case is its own CTest test, in a fresh process.
function(appbox_tests name dir)
  file(GLOB_RECURSE plain CONFIGURE_DEPENDS ${dir}/*_test.cpp)
  file(GLOB_RECURSE gl CONFIGURE_DEPENDS ${dir}/*_gltest.cpp)
  set(support ${PROJECT_SOURCE_DIR}/tests/support)
  if(plain)
    add_executable(${name}_tests ${plain} ${support}/leak_suppressions.cpp)
    target_link_libraries(${name}_tests PRIVATE ${ARGN} test_support GTest::gtest_main GTest::gmock)
    gtest_discover_tests(${name}_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
      PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy")
  endif()
  if(gl)
    add_executable(${name}_gltests ${gl} ${support}/leak_suppressions.cpp ${support}/gl_leak_options.cpp)
    target_link_libraries(${name}_gltests PRIVATE ${ARGN} test_support GTest::gtest_main GTest::gmock)
    gtest_discover_tests(${name}_gltests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
      PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy" LABELS gl)
  endif()
endfunction()
