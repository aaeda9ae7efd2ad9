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
# One GoogleTest program, whose cases become CTest entries as
# qm_test_entries says. Add the label "display" to tests that need an X
# server. The program's own sources take QM_TEST_COMPILE_OPTIONS after the
# build's flags: the test build compiles them unoptimised, since they drive
# the code under test and spend little time themselves, while the assertion
# macros make them the largest units to optimise.
set(QM_TEST_COMPILE_OPTIONS "" CACHE STRING "Compiler options for the test programs' own sources")
function(qm_test NAME)
  if(NOT BUILD_TESTING)
    return()
  endif()
  cmake_parse_arguments(A "" "" "LABELS;SOURCES;LIBS" ${ARGN})
  add_executable(${NAME} ${A_SOURCES})
  target_compile_options(${NAME} PRIVATE ${QM_TEST_COMPILE_OPTIONS})
  target_link_libraries(${NAME} PRIVATE ${A_LIBS} qm_testing qm_testing_main GTest::gmock)
  qm_test_entries(${NAME} ${NAME} LABELS ${A_LABELS})
endfunction()

# What an entry labelled "walk" changes in its environment. A walk drives
# whole games for minutes through the software rasteriser, which allocates
# and frees megabytes a frame: with the sanitizer's default quarantine of
# 256 MB every allocation lands on memory never touched before, and page
# faults and shadow set-up take a fifth of the walk. A use after free is
# still caught within the last 16 MB freed; unit tests keep the default.
set(QM_WALK_ENVIRONMENT "ASAN_OPTIONS=string_append::quarantine_size_mb=16")

# qm_test_entries(PROGRAM NAME LABELS label... [ENVIRONMENT VAR=value...])
# The CTest entries of the test program PROGRAM, named after NAME: CTest
# lists the program's cases when it starts and makes them entries as
# cmake/TestEntries.cmake says (a case each by default, or the whole program
# as one entry when QM_TEST_ENTRIES=program, as scripts/test.sh sets). A
# program may be run under a second NAME with other ENVIRONMENT. With the
# label "display" each entry runs on an Xvfb of its own
# (testing/own-x-server.sh), so display programs run side by side without
# sharing a pointer or a focus; with the label "walk" it takes
# QM_WALK_ENVIRONMENT.
function(qm_test_entries PROGRAM NAME)
  cmake_parse_arguments(A "" "" "LABELS;ENVIRONMENT" ${ARGN})
  set(launcher)
  if("display" IN_LIST A_LABELS)
    set(launcher ${CMAKE_SOURCE_DIR}/testing/own-x-server.sh)
  endif()
  set(modification)
  if("walk" IN_LIST A_LABELS)
    set(modification ${QM_WALK_ENVIRONMENT})
  endif()
  set(entries ${CMAKE_CURRENT_BINARY_DIR}/${NAME}_entries.cmake)
  string(CONCAT content
    "set(QM_PROGRAM [==[$<TARGET_FILE:${PROGRAM}>]==])\n"
    "set(QM_NAME [==[${NAME}]==])\n"
    "set(QM_LABELS [==[${A_LABELS}]==])\n"
    "set(QM_ENVIRONMENT [==[${A_ENVIRONMENT}]==])\n"
    "set(QM_ENVIRONMENT_MODIFICATION [==[${modification}]==])\n"
    "set(QM_LAUNCHER [==[${launcher}]==])\n"
    "set(QM_CASES [==[${CMAKE_CURRENT_BINARY_DIR}/${NAME}_cases.txt]==])\n"
    "include([==[${CMAKE_SOURCE_DIR}/cmake/TestEntries.cmake]==])\n")
  file(GENERATE OUTPUT ${entries} CONTENT "${content}")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${entries})
endfunction()

# qm_bench(NAME SOURCES ... [LIBS ...]): one Google Benchmark program, part of
# the target "benchmarks". Without QM_BENCH it is built only through that
# target (the test build's entry benchmarks_build does so, to keep every
# benchmark building).
function(qm_bench NAME)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  if(QM_BENCH)
    add_executable(${NAME} ${A_SOURCES})
  else()
    # Built only to show that it still builds, never run: compiled as the
    # tests' own sources are.
    add_executable(${NAME} EXCLUDE_FROM_ALL ${A_SOURCES})
    target_compile_options(${NAME} PRIVATE ${QM_TEST_COMPILE_OPTIONS})
  endif()
  target_link_libraries(${NAME} PRIVATE ${A_LIBS} benchmark::benchmark_main)
  add_dependencies(benchmarks ${NAME})
endfunction()

# qm_module(NAME LABEL label [PUBLIC_LIBS ...] [PRIVATE_LIBS ...] [TEST_LIBS ...] [TEST_LABELS ...]
#           [DISPLAY_LABELS ...] [EXCLUDE file...])
# The usual module: every .cpp in the folder and its rooms makes the library
# NAME. A sub-folder with a CMakeLists.txt of its own is a library of its own
# (a back end such as opengl/) and is added after NAME, so it may link it.
# Tests come from tests/ and its rooms: files named *DisplayTest.cpp make the
# program NAME_display_test, which needs an X server (label "display"); the
# others make NAME_test, which runs anywhere; DISPLAY_LABELS go to the first
# only. EXCLUDE names sources (relative to the folder) that another library of
# the folder builds.
function(qm_module NAME)
  cmake_parse_arguments(A "" "LABEL" "PUBLIC_LIBS;PRIVATE_LIBS;TEST_LIBS;TEST_LABELS;DISPLAY_LABELS;EXCLUDE" ${ARGN})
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
    qm_test(${NAME}_display_test LABELS ${A_LABEL} ${labels} display ${A_DISPLAY_LABELS}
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
# instruments every library). Each program is listed in the build folder's
# fuzz_targets.txt with its fuzz folder and name, where scripts/fuzz.sh finds
# its words (fuzz/<name>.dict) and seeds (fuzz/seeds/<name>/).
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
    file(APPEND ${CMAKE_BINARY_DIR}/fuzz_targets.txt "${program} ${CMAKE_CURRENT_SOURCE_DIR}/fuzz ${name}\n")
  endforeach()
endfunction()

# qm_play_data_sweep(GAME [LIBS ...])
# The program GAME_play_data_sweep from the game's fuzz/play_data_sweep.cpp:
# the game played on its demo data with one value of its data made extreme
# at a time (testing/PlayDataSweep.h for the newer engine's games, with its
# play driver; LIBS name another, as Larder's threaded canvas needs).
# Built in the test build (it needs the play driver and the sanitizers),
# only when asked for by name; never run by CTest.
function(qm_play_data_sweep GAME)
  if(NOT BUILD_TESTING)
    return()
  endif()
  cmake_parse_arguments(A "" "" "LIBS" ${ARGN})
  if(NOT A_LIBS)
    set(A_LIBS qm_testing_play)
  endif()
  string(TOUPPER ${GAME} upper)
  add_executable(${GAME}_play_data_sweep EXCLUDE_FROM_ALL ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/play_data_sweep.cpp)
  target_link_libraries(${GAME}_play_data_sweep PRIVATE ${GAME}_game ${A_LIBS} GTest::gmock)
  target_compile_definitions(${GAME}_play_data_sweep PRIVATE ${upper}_RUN_DIR="${CMAKE_CURRENT_BINARY_DIR}"
    ${upper}_ITEMS_DIR="${CMAKE_BINARY_DIR}/data/${GAME}/items")
  add_dependencies(${GAME}_play_data_sweep ${GAME}_data)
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
