target_sources(engine_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/AudioClipTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AudioSourceTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SdlAudioBackendTests.cpp)
