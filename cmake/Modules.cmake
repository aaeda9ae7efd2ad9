# Helpers shared by every module's CMakeLists.txt.

# Adds every sub-folder of DIR that has a CMakeLists.txt, in name order.
function(qm_add_modules DIR)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_SOURCE_DIR}/${DIR} ${CMAKE_SOURCE_DIR}/${DIR}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(EXISTS ${CMAKE_SOURCE_DIR}/${DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${DIR}/${child})
    endif()
  endforeach()
endfunction()

# qm_library(NAME SOURCES ... [PUBLIC_LIBS ...] [PRIVATE_LIBS ...])
# A static library whose headers are included from the source root
# ("platform/system/Clock.h").
function(qm_library NAME)
  cmake_parse_arguments(A "" "" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  add_library(${NAME} STATIC ${A_SOURCES})
  target_include_directories(${NAME} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${NAME} PUBLIC ${A_PUBLIC_LIBS} PRIVATE ${A_PRIVATE_LIBS})
endfunction()

# qm_test(NAME LABELS label... SOURCES ... [LIBS ...])
# One GoogleTest program, registered with CTest under the given labels.
# Add the label "display" to tests that need an X server.
function(qm_test NAME)
  if(NOT BUILD_TESTING)
    return()
  endif()
  cmake_parse_arguments(A "" "" "LABELS;SOURCES;LIBS" ${ARGN})
  add_executable(${NAME} ${A_SOURCES})
  target_link_libraries(${NAME} PRIVATE ${A_LIBS} qm_testing GTest::gmock GTest::gtest_main)
  add_test(NAME ${NAME} COMMAND ${NAME})
  set_tests_properties(${NAME} PROPERTIES LABELS "${A_LABELS}" TIMEOUT 600)
  # Display tests share one X server and its one pointer: a pointer warp or a
  # focus change made by one program would reach another's windows, so they
  # take turns.
  if("display" IN_LIST A_LABELS)
    set_tests_properties(${NAME} PROPERTIES RESOURCE_LOCK x_display)
  endif()
endfunction()

# qm_bench(NAME SOURCES ... [LIBS ...]): one Google Benchmark program.
function(qm_bench NAME)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${NAME} ${A_SOURCES})
  target_link_libraries(${NAME} PRIVATE ${A_LIBS} benchmark::benchmark_main)
endfunction()

# qm_module(NAME LABEL label [PUBLIC_LIBS ...] [PRIVATE_LIBS ...] [TEST_LIBS ...])
# The usual module: every .cpp in the folder (sub-folders such as opengl/ or
# sdl/ included, tests/ and fuzz/ left out) makes the library NAME, and every
# .cpp under tests/ makes one test program NAME_test with that CTest label.
function(qm_module NAME)
  cmake_parse_arguments(A "" "LABEL" "PUBLIC_LIBS;PRIVATE_LIBS;TEST_LIBS;TEST_LABELS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/(tests|fuzz)/")
  qm_library(${NAME} SOURCES ${sources} PUBLIC_LIBS ${A_PUBLIC_LIBS} PRIVATE_LIBS ${A_PRIVATE_LIBS})
  file(GLOB_RECURSE tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(tests)
    qm_test(${NAME}_test LABELS ${A_LABEL} ${A_TEST_LABELS} SOURCES ${tests} LIBS ${NAME} ${A_TEST_LIBS})
  endif()
endfunction()

# qm_fuzz(LIBRARY NAMES name... [LIBS ...])
# One libFuzzer program LIBRARY_<name>_fuzz for each fuzz/<name>_fuzz.cpp of
# the module, built only when QM_FUZZ is on (clang). The library itself is
# instrumented too, so the fuzzer sees the coverage of the code it drives.
function(qm_fuzz LIBRARY)
  if(NOT QM_FUZZ)
    return()
  endif()
  cmake_parse_arguments(A "" "" "NAMES;LIBS" ${ARGN})
  foreach(name IN LISTS A_NAMES)
    set(program ${LIBRARY}_${name}_fuzz)
    add_executable(${program} ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/${name}_fuzz.cpp)
    target_compile_options(${program} PRIVATE -fsanitize=fuzzer)
    target_link_options(${program} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${program} PRIVATE ${LIBRARY} ${A_LIBS})
  endforeach()
  target_compile_options(${LIBRARY} PRIVATE -fsanitize=fuzzer-no-link)
endfunction()

# qm_link_whole(LIBRARY)
# Every program that links the static library LIBRARY, directly or through
# other libraries, takes all of its objects, not only those that some code
# names. Static objects that register themselves (the older engine's class
# records, which data files name) would otherwise be dropped by the linker.
# The archive goes first on the link line, whole; its later, ordinary
# mention then finds everything defined already.
function(qm_link_whole LIBRARY)
  target_link_options(${LIBRARY} INTERFACE "LINKER:--whole-archive,$<TARGET_FILE:${LIBRARY}>,--no-whole-archive")
endfunction()
