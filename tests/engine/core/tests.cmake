target_sources(engine_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/CoreTests.cpp)
target_sources(engine_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/Utf8Tests.cpp)
target_sources(engine_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/FilesTests.cpp)
target_sources(engine_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/LogTests.cpp)
target_sources(engine_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/CallbackTests.cpp)
target_sources(engine_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/BlockPoolTests.cpp)
# Counts the binary's heap allocations for the tests that show a path allocates nothing.
target_sources(engine_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests/support/HeapCount.cpp)
