target_sources(engine_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/EaseTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TweenTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SequenceTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TweenKindsTests.cpp)
