# Includes run one way through the house (scripts/check-layers): silent and passing on the tree.
add_test(NAME program.layers COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/check-layers ${CMAKE_SOURCE_DIR})
set_tests_properties(program.layers PROPERTIES FAIL_REGULAR_EXPRESSION ".")
