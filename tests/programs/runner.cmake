# Whole runs of the real penguin-shaft binary in headless mode.
#  - every tests/scenarios/*.txt is a runner script whose `#:` lines say how to run it and what
#    to expect (see scenarios/RunScenario.cmake);
#  - scenarios/bad_arguments.list holds command lines that must be refused before any frame.
set(PS_RUNNER_DRIVER ${CMAKE_CURRENT_SOURCE_DIR}/scenarios/RunScenario.cmake)
file(GLOB PS_SCENARIOS CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/scenarios/*.txt)
foreach(scenario ${PS_SCENARIOS})
  get_filename_component(name ${scenario} NAME_WE)
  add_test(NAME runner.${name}
    COMMAND ${CMAKE_COMMAND} -DEXE=$<TARGET_FILE:penguin-shaft> -DSCENARIO=${scenario}
            -DWORK=${CMAKE_CURRENT_BINARY_DIR}/scenarios/${name} -P ${PS_RUNNER_DRIVER})
endforeach()
add_test(NAME runner.bad_arguments
  COMMAND ${CMAKE_COMMAND} -DEXE=$<TARGET_FILE:penguin-shaft>
          -DCASES=${CMAKE_CURRENT_SOURCE_DIR}/scenarios/bad_arguments.list
          -DWORK=${CMAKE_CURRENT_BINARY_DIR}/scenarios/bad_arguments -P ${PS_RUNNER_DRIVER})
