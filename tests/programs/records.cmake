# Run records: an autoplay run recorded headless with --record replays with --replay to the same
# state lines; a forged claim is warned about; a damaged record is refused naming its line;
# every run of a session is kept (latest five, the best) and each replays alone to its claim;
# watching the best run from the leaderboard page leaves the store byte for byte as it was; a
# damaged kept record is named on the log and skipped.
add_test(NAME program.records
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/records_test.sh $<TARGET_FILE:penguin-shaft> ${CMAKE_BINARY_DIR}/tests/records)
set_tests_properties(program.records PROPERTIES TIMEOUT 300)
