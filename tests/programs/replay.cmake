# A run played in the window under a virtual X server with real pointer clicks and recorded
# with --record replays headless, from the command the recording names, to the same end.
if(TARGET platform_sdl)
  find_program(PS_XVFB_RUN xvfb-run)
  find_program(PS_XDOTOOL xdotool)
  add_test(NAME program.window_replay
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/replay_test.sh $<TARGET_FILE:penguin-shaft> ${CMAKE_BINARY_DIR}/tests/window_replay)
  set_tests_properties(program.window_replay PROPERTIES
    TIMEOUT 180
    SKIP_RETURN_CODE 77
    ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1")
endif()
