target_sources(engine_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/LifecycleTests.cpp ${CMAKE_CURRENT_LIST_DIR}/CacheTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlayAllocationTests.cpp)
