# The window's shapes under a virtual X server: it cannot be made smaller than its minimum, and
# full screen on and off gives a whole picture at once, which F12 saves whole.
if(TARGET platform_sdl)
  add_executable(picture_check ${CMAKE_CURRENT_LIST_DIR}/picture_check.cpp)
  target_link_libraries(picture_check PRIVATE platform)
  target_compile_options(picture_check PRIVATE ${PS_WARNINGS})
  add_test(NAME program.window_screens
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/window_screens_test.sh $<TARGET_FILE:penguin-shaft>
            ${CMAKE_BINARY_DIR}/tests/window_screens $<TARGET_FILE:picture_check>)
  set_tests_properties(program.window_screens PROPERTIES
    TIMEOUT 120
    SKIP_RETURN_CODE 77
    ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1")
endif()
