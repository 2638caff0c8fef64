# The preference store against SIGKILL during writes and two instances on one data folder, with
# the real binary. The short version runs here; PS_STORE_KILLS=200 PS_STORE_PAIRS=200 in the
# environment runs the full one.
add_test(NAME program.store_kill
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/store_kill_test.sh $<TARGET_FILE:penguin-shaft>
          ${CMAKE_BINARY_DIR}/tests/store_kill 20 10)
set_tests_properties(program.store_kill PROPERTIES TIMEOUT 600)
