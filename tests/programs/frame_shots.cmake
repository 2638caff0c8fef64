# The frame-shot tool: a picture comes out at the play area's shape it is given, and a shape it
# cannot take is refused by name before any frame runs.
if(TARGET ps_frame_shots)
  add_test(NAME program.frame_shots_size
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/frame_shots_test.sh $<TARGET_FILE:ps_frame_shots> ${CMAKE_BINARY_DIR}/tests/frame_shots)
  set_tests_properties(program.frame_shots_size PROPERTIES TIMEOUT 120 ENVIRONMENT "SDL_VIDEODRIVER=dummy")
endif()
