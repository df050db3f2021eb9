target_sources(engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/AnimationModule.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Animator.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AnimatorController.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LookAtConstraint.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SkeletonAnimation.cpp)
