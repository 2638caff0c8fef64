# The skeleton demo scene runs headless without a word on the log: every skeleton, picture and
# animation it names is found.
add_test(NAME skeleton_demo_headless
  COMMAND penguin-shaft --headless --start-scene 92 --frames 240)
set_tests_properties(skeleton_demo_headless PROPERTIES FAIL_REGULAR_EXPRESSION "error|warning")
