# The desktop window under a virtual X server: it opens, draws the showcase, a real pointer
# click reaches the game, and a screenshot taken through the renderer is kept with the log.
if(TARGET platform_sdl)
  find_program(PS_XVFB_RUN xvfb-run)
  find_program(PS_XDOTOOL xdotool)
  set(PS_WINDOW_TEST_DIR ${CMAKE_BINARY_DIR}/tests/window)
  add_test(NAME program.window
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/window_test.sh $<TARGET_FILE:penguin-shaft> ${PS_WINDOW_TEST_DIR})
  # Leak reports would come from the X and GL libraries, not the game; the unit tests check ours.
  set_tests_properties(program.window PROPERTIES
    TIMEOUT 120
    SKIP_RETURN_CODE 77
    ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1")
endif()

# The showcase through the headless runner (its scenario driver), where no display is needed.
add_test(NAME program.showcase_headless
  COMMAND ${CMAKE_COMMAND} -DEXE=$<TARGET_FILE:penguin-shaft> -DSCENARIO=${CMAKE_CURRENT_LIST_DIR}/showcase.txt
          -DWORK=${CMAKE_BINARY_DIR}/tests/showcase_headless -P ${CMAKE_CURRENT_LIST_DIR}/../scenarios/RunScenario.cmake)
set_tests_properties(program.showcase_headless PROPERTIES FAIL_REGULAR_EXPRESSION "error:|warning:")
