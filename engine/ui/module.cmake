target_sources(engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Canvas.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DebugGui.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EventSystem.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Graphic.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LayoutGroup.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RectTransform.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RichText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScrollRect.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Selectable.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UiTypes.cpp)
