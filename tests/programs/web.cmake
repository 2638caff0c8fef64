# The web build in headless Chromium (tests/web/PageTest.mjs), when there is one to test: the
# page that `scripts/web --build` made in build/web, Debian's Chromium and playwright-core
# (installed by scripts/web-setup). Screenshots are kept in the test build's tests/web.
set(PS_WEB_PAGE "${CMAKE_SOURCE_DIR}/build/web" CACHE PATH "The web build's page folder the browser test opens")
find_program(PS_NODE node)
if(EXISTS "${PS_WEB_PAGE}/index.html" AND EXISTS /usr/bin/chromium AND PS_NODE
   AND EXISTS "${CMAKE_SOURCE_DIR}/tests/web/node_modules/playwright-core")
  add_test(NAME program.web_page
    COMMAND ${PS_NODE} ${CMAKE_SOURCE_DIR}/tests/web/PageTest.mjs ${PS_WEB_PAGE} ${CMAKE_BINARY_DIR}/tests/web
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}/tests/web)
  # The browser takes several cores for a while; it runs alone so timing-free checks stay calm.
  set_tests_properties(program.web_page PROPERTIES TIMEOUT 300 RUN_SERIAL TRUE)
else()
  message(STATUS "No web build in ${PS_WEB_PAGE} (or no Chromium / playwright-core): the browser test is not run; scripts/web --build makes one")
endif()
# The page served by the leaderboard's server and using it: a run played, sent, listed, watched.
if(TARGET penguin-shaft-server AND EXISTS "${PS_WEB_PAGE}/index.html" AND EXISTS /usr/bin/chromium AND PS_NODE
   AND EXISTS "${CMAKE_SOURCE_DIR}/tests/web/node_modules/playwright-core")
  add_test(NAME program.web_leaderboard
    COMMAND ${PS_NODE} ${CMAKE_SOURCE_DIR}/tests/web/LeaderboardPageTest.mjs ${PS_WEB_PAGE} $<TARGET_FILE:penguin-shaft-server>
            ${CMAKE_BINARY_DIR}/tests/web
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}/tests/web)
  set_tests_properties(program.web_leaderboard PROPERTIES TIMEOUT 600 RUN_SERIAL TRUE)
endif()
