# The game as the world leaderboard's client, against a real server it starts on 127.0.0.1: a
# finished headless run is sent and listed; with the server down it waits in the outbox and goes
# when the server is back; a refused run is kept with its reason and never sent again.
if(TARGET penguin-shaft-server)
  add_test(NAME program.leaderboard_client
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/leaderboard_test.sh $<TARGET_FILE:penguin-shaft>
            $<TARGET_FILE:penguin-shaft-server> ${CMAKE_BINARY_DIR}/tests/leaderboard_client)
  set_tests_properties(program.leaderboard_client PROPERTIES TIMEOUT 300)
endif()

# The client's checks of what a server answers, against a server of the test's own, and its outbox.
add_executable(test_leaderboard_client ${CMAKE_CURRENT_LIST_DIR}/client/LeaderboardClientTest.cpp ${CMAKE_CURRENT_LIST_DIR}/client/RunOutboxTest.cpp
  ${CMAKE_SOURCE_DIR}/app/LeaderboardClient.cpp ${CMAKE_SOURCE_DIR}/app/HttpLoader.cpp ${CMAKE_SOURCE_DIR}/app/HttpModule.cpp ${CMAKE_SOURCE_DIR}/app/RunOutbox.cpp ${CMAKE_SOURCE_DIR}/app/RunKeeper.cpp ${CMAKE_SOURCE_DIR}/app/InputRecorder.cpp
  ${CMAKE_SOURCE_DIR}/app/RunRecord.cpp ${CMAKE_SOURCE_DIR}/app/Options.cpp)
target_compile_options(test_leaderboard_client PRIVATE ${PS_WARNINGS})
target_link_libraries(test_leaderboard_client PRIVATE game PkgConfig::PS_HTTPLIB GTest::gtest GTest::gtest_main)
gtest_discover_tests(test_leaderboard_client DISCOVERY_TIMEOUT 60)
