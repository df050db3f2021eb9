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
  ${CMAKE_CURRENT_LIST_DIR}/Texture2D.cpp
  ${CMAKE_CURRENT_LIST_DIR}/detail/SvgPixels.cpp)
find_package(ZLIB REQUIRED)
target_link_libraries(engine PUBLIC ZLIB::ZLIB)
# Pictures are checked as well-formed XML before the window hands them to the SVG rasteriser.
find_package(pugixml REQUIRED)
target_link_libraries(engine PRIVATE pugixml::pugixml)
# Readable sprites draw their SVG pictures into pixels with SDL2_image, in every run (no window needed).
pkg_check_modules(GAME_RENDER_SVG REQUIRED IMPORTED_TARGET sdl2 SDL2_image)
engine_uses_headers_of(PUBLIC PkgConfig::GAME_RENDER_SVG)
