# The leaderboard server against real requests, on SQLite and on a PostgreSQL cluster the test
# starts itself (skipped, saying why, where PostgreSQL is not installed).
if(TARGET penguin-shaft-server)
  file(GLOB PS_SERVER_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/server/*.cpp)
  add_executable(test_server ${PS_SERVER_TEST_SOURCES})
  target_compile_options(test_server PRIVATE ${PS_WARNINGS})
  target_link_libraries(test_server PRIVATE ps_server GTest::gtest GTest::gtest_main)
  target_compile_definitions(test_server PRIVATE PS_BINARY_DIR="${CMAKE_BINARY_DIR}")
  add_dependencies(test_server penguin-shaft-server penguin-shaft)
  foreach(backend sqlite postgres)
    add_test(NAME server.${backend} COMMAND test_server)
    set_tests_properties(server.${backend} PROPERTIES ENVIRONMENT "PS_SERVER_BACKEND=${backend}" TIMEOUT 300)
  endforeach()
endif()
