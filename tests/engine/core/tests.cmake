target_sources(engine_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/CoreTests.cpp)
target_sources(engine_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/Utf8Tests.cpp)
target_sources(engine_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/FilesTests.cpp)
target_sources(engine_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/LogTests.cpp)
