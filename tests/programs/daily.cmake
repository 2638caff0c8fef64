# The daily run starts the same for everyone: its state lines depend on the day and the input,
# not on the seed given, the stored level or the equipped skin (apart from the stored skin key).
add_test(NAME program.daily_start
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/daily_test.sh $<TARGET_FILE:penguin-shaft> ${CMAKE_BINARY_DIR}/tests/daily_start)
set_tests_properties(program.daily_start PROPERTIES TIMEOUT 300)
