target_sources(engine_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/SceneDataTests.cpp ${CMAKE_CURRENT_LIST_DIR}/FrameTests.cpp)
