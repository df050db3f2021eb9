target_sources(engine PRIVATE ${CMAKE_CURRENT_LIST_DIR}/Input.cpp ${CMAKE_CURRENT_LIST_DIR}/UiRouting.cpp)
