# Run records played headless: an autoplay run recorded with --record replays with --replay to
# the same state lines, a record's claim that its replay does not reach is warned about, and a
# damaged record is refused with its line named before any frame runs.
add_test(NAME program.records
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/records_test.sh $<TARGET_FILE:penguin-shaft> ${CMAKE_BINARY_DIR}/tests/records)
set_tests_properties(program.records PROPERTIES TIMEOUT 300)
