target_sources(engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Collider2D.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Physics2D.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PhysicsModule.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PhysicsTypes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/detail/Shape2D.cpp)
