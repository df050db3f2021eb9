target_sources(engine_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/AnimatorTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SkeletonAndLookAtTests.cpp)
