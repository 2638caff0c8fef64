# The recorded runs in tests/crossbuild played natively and by the web build's Node.js runner
# (build/web-node, which `scripts/web --build` makes): their state lines must be byte-identical.
# Without a Node runner the case is skipped, or fails when PS_REQUIRE_WEB=1 (CI, after its web
# build), so it is looked for when the test runs, not when this build is configured.
set(PS_WEB_NODE_RUNNER "${CMAKE_SOURCE_DIR}/build/web-node/penguin-shaft.js" CACHE FILEPATH
  "The web build's headless runner for Node.js that the cross-build table plays")
find_program(PS_PYTHON3 python3)
if(PS_PYTHON3)
  add_test(NAME program.cross_build_table
    COMMAND ${PS_PYTHON3} ${CMAKE_CURRENT_LIST_DIR}/cross_build_test.py $<TARGET_FILE:penguin-shaft>
            ${PS_WEB_NODE_RUNNER} ${CMAKE_SOURCE_DIR}/tests/crossbuild ${CMAKE_BINARY_DIR}/tests/cross_build)
  set_tests_properties(program.cross_build_table PROPERTIES
    TIMEOUT 900
    SKIP_RETURN_CODE 77)
endif()
