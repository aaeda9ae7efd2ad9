# larder_shop_game(GAME [TEST_LIBS lib...])
# A shop game of the older engine (larder2, larder4): the library GAME_game
# and its thin program (program/); the game's classes register their class
# records for the data manifest, so every program takes the whole library.
# The program and its demo data share one folder, <GAME>_RUN_DIR (in upper
# case). The progress record has a fuzz target, and so has the game played
# on its demo data with a field of it damaged (play_data, beside the data as
# the program is); the play test runs the game
# on its demo data, beside the test program, and its player serves
# customers from the shops' tables (<GAME>_SHOP_TABLES). TEST_LIBS are test
# libraries besides the ones every shop game's tests take.
function(larder_shop_game GAME)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "TEST_LIBS")
  string(TOUPPER ${GAME} upper)
  set(${upper}_RUN_DIR ${CMAKE_CURRENT_BINARY_DIR})

  qm_module(${GAME}_game LABEL ${GAME}
    PUBLIC_LIBS larder_shared old_sprite old_window old_util old_io old_lang platform_registry
    TEST_LIBS qm_testing_oldscreen qm_testing_window ${arg_TEST_LIBS} qm_testing_images
    DISPLAY_LABELS walk)
  qm_link_whole(${GAME}_game)

  qm_fuzz(${GAME}_game NAMES progress_record play_data LIBS qm_testing_oldscreen qm_testing)

  add_subdirectory(${CMAKE_SOURCE_DIR}/data/${GAME} ${CMAKE_BINARY_DIR}/data/${GAME})
  add_dependencies(${GAME} ${GAME}_data)
  if(TARGET ${GAME}_game_play_data_fuzz)
    add_dependencies(${GAME}_game_play_data_fuzz ${GAME}_data)
  endif()
  if(TARGET ${GAME}_game_display_test)
    add_dependencies(${GAME}_game_display_test ${GAME}_data)
    target_compile_definitions(${GAME}_game_display_test
      PRIVATE ${upper}_SHOP_TABLES="${CMAKE_SOURCE_DIR}/data/${GAME}/shops")
  endif()
endfunction()
