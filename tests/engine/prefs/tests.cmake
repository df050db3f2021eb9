target_sources(engine_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/PrefsTests.cpp ${CMAKE_CURRENT_LIST_DIR}/PrefsCrashTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TempDir.cpp)
