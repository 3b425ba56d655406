include_guard(GLOBAL)

# Adds every listed sub-directory that exists, so areas can land one at a time.
function(nv_add_subdirectories)
  foreach(dir IN LISTS ARGN)
    if(EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt")
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()

# nv_add_gtest(NAME SOURCES a.cpp b.cpp LIBS lib1 lib2 [ENV K=V ...])
# One GoogleTest executable, registered with CTest case by case.
function(nv_add_gtest name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;ENV" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests")
  # The environment is one property value: its list separators must survive the discovery script.
  set(env "QT_QPA_PLATFORM=offscreen" "NORVANE_TEST_DATA=${CMAKE_CURRENT_SOURCE_DIR}" ${T_ENV})
  string(REPLACE ";" "\\;" env "${env}")
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}"
    PROPERTIES ENVIRONMENT "${env}")
endfunction()

# nv_add_bench(NAME SOURCES ... LIBS ...): a Google Benchmark program in build/bench.
function(nv_add_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bench")
endfunction()

# nv_add_fuzzer(NAME SOURCES ... LIBS ...): a libFuzzer target, built only with -DNORVANE_FUZZ=ON (clang).
function(nv_add_fuzzer name)
  cmake_parse_arguments(F "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${F_SOURCES})
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/fuzz")
  add_dependencies(fuzzers ${name})
endfunction()

# nv_add_tool(NAME SOURCES ... LIBS ...): a developer tool in build/bin.
function(nv_add_tool name)
  cmake_parse_arguments(D "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${D_SOURCES})
  target_link_libraries(${name} PRIVATE ${D_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bin")
endfunction()
