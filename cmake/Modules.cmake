# Helpers shared by every module's CMakeLists.txt.

include(GoogleTest)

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
# One GoogleTest program whose cases CTest lists one by one (found when the
# tests run, so a case is its own test with its own time limit, and
# `ctest -R` finds it by name). Add the label "display" to tests that need an
# X server.
function(qm_test NAME)
  if(NOT BUILD_TESTING)
    return()
  endif()
  cmake_parse_arguments(A "" "" "LABELS;SOURCES;LIBS" ${ARGN})
  add_executable(${NAME} ${A_SOURCES})
  target_link_libraries(${NAME} PRIVATE ${A_LIBS} qm_testing GTest::gmock GTest::gtest_main)
  # Death tests re-run the program instead of forking it where it stands:
  # a fork taken while other threads (OpenGL's, the loader's) hold locks can
  # hang the child.
  set(properties TIMEOUT 300 ENVIRONMENT "GTEST_DEATH_TEST_STYLE=threadsafe")
  # Display tests share one X server and its one pointer: a pointer warp or a
  # focus change made by one program would reach another's windows, so they
  # take turns.
  if("display" IN_LIST A_LABELS)
    list(APPEND properties RESOURCE_LOCK x_display)
  endif()
  gtest_discover_tests(${NAME} DISCOVERY_MODE PRE_TEST TEST_PREFIX "${NAME}." PROPERTIES ${properties})
  # The labels are a list, which the discovery's own properties would split;
  # a file CTest reads after the discovery gives them to every case found.
  # A case whose suite's name begins with "Long" (a whole game walked) also
  # gets the label long and two hours: CI leaves it out, `ctest -L long`
  # runs it.
  set(label_file ${CMAKE_CURRENT_BINARY_DIR}/${NAME}_labels.cmake)
  file(WRITE ${label_file}
    "if(${NAME}_TESTS)\n"
    "  set_tests_properties(\${${NAME}_TESTS} PROPERTIES LABELS \"${A_LABELS}\")\n"
    "  foreach(test IN LISTS ${NAME}_TESTS)\n"
    "    if(test MATCHES \"^${NAME}[.]Long\")\n"
    "      set_tests_properties(\${test} PROPERTIES LABELS \"${A_LABELS};long\" TIMEOUT 7200)\n"
    "    endif()\n"
    "  endforeach()\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${label_file})
endfunction()

# qm_bench(NAME SOURCES ... [LIBS ...]): one Google Benchmark program.
function(qm_bench NAME)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${NAME} ${A_SOURCES})
  target_link_libraries(${NAME} PRIVATE ${A_LIBS} benchmark::benchmark_main)
endfunction()

# qm_module(NAME LABEL label [PUBLIC_LIBS ...] [PRIVATE_LIBS ...] [TEST_LIBS ...] [TEST_LABELS ...]
#           [EXCLUDE file...])
# The usual module: every .cpp in the folder and its rooms makes the library
# NAME. A sub-folder with a CMakeLists.txt of its own is a library of its own
# (a back end such as opengl/) and is added after NAME, so it may link it.
# Tests come from tests/ and its rooms: files named *DisplayTest.cpp make the
# program NAME_display_test, which needs an X server (label "display"); the
# others make NAME_test, which runs anywhere. EXCLUDE names sources (relative
# to the folder) that another library of the folder builds.
function(qm_module NAME)
  cmake_parse_arguments(A "" "LABEL" "PUBLIC_LIBS;PRIVATE_LIBS;TEST_LIBS;TEST_LABELS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE own_lists CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  set(backends)
  foreach(list_file IN LISTS own_lists)
    get_filename_component(folder ${list_file} DIRECTORY)
    list(APPEND backends ${folder})
  endforeach()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/(tests|fuzz)/")
  foreach(file IN LISTS A_EXCLUDE)
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${file})
  endforeach()
  foreach(folder IN LISTS backends)
    list(FILTER sources EXCLUDE REGEX "^${folder}/")
  endforeach()
  qm_library(${NAME} SOURCES ${sources} PUBLIC_LIBS ${A_PUBLIC_LIBS} PRIVATE_LIBS ${A_PRIVATE_LIBS})

  file(GLOB_RECURSE tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  foreach(folder IN LISTS backends)
    list(FILTER tests EXCLUDE REGEX "^${folder}/")
  endforeach()
  set(display_tests ${tests})
  list(FILTER display_tests INCLUDE REGEX "DisplayTest\\.cpp$")
  list(FILTER tests EXCLUDE REGEX "DisplayTest\\.cpp$")
  # A module's display label on its plain tests is dropped: they run without X.
  set(labels ${A_TEST_LABELS})
  list(REMOVE_ITEM labels display)
  if(tests)
    qm_test(${NAME}_test LABELS ${A_LABEL} ${labels} SOURCES ${tests} LIBS ${NAME} ${A_TEST_LIBS})
  endif()
  if(display_tests)
    qm_test(${NAME}_display_test LABELS ${A_LABEL} ${labels} display
      SOURCES ${display_tests} LIBS ${NAME} ${A_TEST_LIBS})
  endif()
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/tests/golden)
    foreach(program ${NAME}_test ${NAME}_display_test)
      if(TARGET ${program})
        target_compile_definitions(${program} PRIVATE QM_GOLDEN_DIR="${CMAKE_CURRENT_SOURCE_DIR}/tests/golden")
      endif()
    endforeach()
  endif()
  foreach(folder IN LISTS backends)
    add_subdirectory(${folder})
  endforeach()
endfunction()

# qm_fuzz(LIBRARY NAMES name... [LIBS ...])
# One libFuzzer program LIBRARY_<name>_fuzz for each fuzz/<name>_fuzz.cpp of
# the module, built only when QM_FUZZ is on (clang; the top-level list then
# instruments every library).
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

# qm_generate_font(TARGET FACE SIZE OUTDIR NAME [ARGS ...]): a custom target
# TARGET that writes OUTDIR/NAME.xml and its PNG files with tools/fontgen
# (ARGS are fontgen's options: layers and extra characters).
function(qm_generate_font TARGET FACE SIZE OUTDIR NAME)
  set(outputs ${OUTDIR}/${NAME}.xml ${OUTDIR}/${NAME}.png)
  add_custom_command(OUTPUT ${outputs}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${OUTDIR}
    COMMAND fontgen ${FACE} ${SIZE} ${OUTDIR} ${NAME} ${ARGN}
    DEPENDS fontgen ${FACE}
    COMMENT "Generating the bitmap font ${NAME}")
  add_custom_target(${TARGET} DEPENDS ${outputs})
endfunction()
