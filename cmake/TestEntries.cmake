# Read by CTest, not by the build: registers the entries of one GoogleTest
# program when CTest starts. The program's own include file (written by
# qm_test_entries) sets QM_PROGRAM, QM_NAME, QM_LABELS, QM_ENVIRONMENT,
# QM_ENVIRONMENT_MODIFICATION, QM_LAUNCHER and QM_CASES before it includes
# this one.
#
# The environment variable QM_TEST_ENTRIES chooses how the cases become
# entries:
#   case (the default)  one entry per case, "PROGRAM.Suite.Case", so
#                       `ctest -R NAME` runs one case in a process of its own;
#   program             one entry per program, "PROGRAM", that runs all its
#                       cases in one process, so the program starts once.
#                       Programs with the label display stay an entry per
#                       case: each of their cases opens windows and draws for
#                       seconds, so the start is a small part of it, and a
#                       process of its own keeps each game walk apart from
#                       the last one's state.
# Either way a suite whose name begins with "Long" (a whole game walked) is
# an entry per case, labelled long, with two hours; and a case that runs past
# its limit stops its program with a line that names the case (TestMain.cpp).

if(NOT EXISTS "${QM_PROGRAM}")
  add_test("${QM_NAME}_NOT_BUILT" "${QM_NAME}_NOT_BUILT")
  return()
endif()

# The list of cases is kept until the program changes.
if(NOT EXISTS "${QM_CASES}" OR "${QM_PROGRAM}" IS_NEWER_THAN "${QM_CASES}")
  execute_process(COMMAND "${QM_PROGRAM}" --gtest_list_tests
    OUTPUT_VARIABLE listing ERROR_VARIABLE listing_errors RESULT_VARIABLE listed
    TIMEOUT 60)
  if(NOT listed EQUAL 0)
    message(WARNING "${QM_NAME} could not list its cases (${listed}): ${listing_errors}")
    add_test("${QM_NAME}_NOT_LISTED" "${QM_NAME}_NOT_LISTED")
    return()
  endif()
  file(WRITE "${QM_CASES}" "${listing}")
endif()
file(STRINGS "${QM_CASES}" lines)

# GoogleTest lists "Suite." lines, each followed by "  Case" lines; type and
# value parameters follow as "  # ..." comments.
set(cases)
set(suite)
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ #][^ ]*)\\.( +#.*)?$")
    set(suite "${CMAKE_MATCH_1}")
  elseif(suite AND line MATCHES "^  ([^ ]+)")
    list(APPEND cases "${suite}.${CMAKE_MATCH_1}")
  endif()
endforeach()

# Death tests re-run the program instead of forking it where it stands: a
# fork taken while other threads (OpenGL's, the loader's) hold locks can hang
# the child.
set(environment "GTEST_DEATH_TEST_STYLE=threadsafe" ${QM_ENVIRONMENT})
set(one_entry FALSE)
list(FIND QM_LABELS display display_index)
if("$ENV{QM_TEST_ENTRIES}" STREQUAL "program" AND display_index EQUAL -1)
  set(one_entry TRUE)
endif()
set(short_cases)
foreach(case IN LISTS cases)
  set(long FALSE)
  if(case MATCHES "^Long")
    set(long TRUE)
  endif()
  if(long OR NOT one_entry)
    set(name "${QM_NAME}.${case}")
    add_test("${name}" ${QM_LAUNCHER} "${QM_PROGRAM}" "--gtest_filter=${case}")
    # A little over the case's own limit, so that its watchdog speaks first.
    set(labels "${QM_LABELS}")
    set(timeout 330)
    if(long)
      list(APPEND labels long)
      set(timeout 7230)
    endif()
    set_tests_properties("${name}" PROPERTIES LABELS "${labels}" TIMEOUT ${timeout}
      ENVIRONMENT "${environment}" ENVIRONMENT_MODIFICATION "${QM_ENVIRONMENT_MODIFICATION}"
      SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
    if(case MATCHES "(^|\\.)DISABLED_")
      set_tests_properties("${name}" PROPERTIES DISABLED TRUE)
    endif()
  else()
    list(APPEND short_cases "${case}")
  endif()
endforeach()

if(short_cases)
  # The cases' own watchdog stops a hang inside a case; this limit stops a
  # program that hangs outside any (starting or ending).
  add_test("${QM_NAME}" ${QM_LAUNCHER} "${QM_PROGRAM}" "--gtest_filter=-Long*")
  set_tests_properties("${QM_NAME}" PROPERTIES LABELS "${QM_LABELS}" TIMEOUT 900
    ENVIRONMENT "${environment}" ENVIRONMENT_MODIFICATION "${QM_ENVIRONMENT_MODIFICATION}")
endif()
