target_sources(engine PRIVATE ${CMAKE_CURRENT_LIST_DIR}/Harness.cpp)
target_sources(engine PRIVATE ${CMAKE_CURRENT_LIST_DIR}/Scenario.cpp)
target_sources(engine PRIVATE ${CMAKE_CURRENT_LIST_DIR}/Touch.cpp)
