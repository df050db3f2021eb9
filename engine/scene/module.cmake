target_sources(engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Component.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GameObject.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Scene.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SceneManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SceneRuntime.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Transform.cpp)
