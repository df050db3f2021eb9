target_sources(engine PRIVATE ${CMAKE_CURRENT_LIST_DIR}/Registry.cpp ${CMAKE_CURRENT_LIST_DIR}/SceneEvent.cpp)
