target_sources(engine_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/ResourcesTests.cpp)
