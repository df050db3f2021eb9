target_sources(engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Camera.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ParticleSystem.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QualitySettings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Png.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Renderer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RenderModule.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RenderTypes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SortingLayers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Sprite.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SpriteRenderer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Texture2D.cpp)
find_package(ZLIB REQUIRED)
target_link_libraries(engine PUBLIC ZLIB::ZLIB)
# Pictures are checked as well-formed XML before the window hands them to the SVG rasteriser.
find_package(pugixml REQUIRED)
target_link_libraries(engine PRIVATE pugixml::pugixml)
