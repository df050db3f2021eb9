target_sources(engine PRIVATE ${CMAKE_CURRENT_LIST_DIR}/SceneData.cpp ${CMAKE_CURRENT_LIST_DIR}/Clone.cpp)
