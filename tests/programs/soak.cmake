# A short soak under the test build's sanitizers: the bot plays a few simulated minutes in one
# process, letting runs end so deaths, end pages and restarts repeat; any sanitizer report, an
# error exit or no run end fails it. (scripts/soak with no arguments is the ten-hour one.)
find_program(PS_PYTHON3 python3)
if(PS_PYTHON3)
  add_test(NAME program.soak
    COMMAND ${PS_PYTHON3} ${CMAKE_SOURCE_DIR}/scripts/soak --binary $<TARGET_FILE:penguin-shaft>
            --minutes 2 --every 60 --die-after 15 --no-memory-goal)
  set_tests_properties(program.soak PROPERTIES TIMEOUT 300)
endif()
