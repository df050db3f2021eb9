# The desktop window: SDL2 with SDL2_ttf (texts) and SDL2_image (screenshots).
pkg_check_modules(GAME_WINDOW_SDL REQUIRED IMPORTED_TARGET sdl2 SDL2_ttf SDL2_image)
target_sources(engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/DesktopWindow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/detail/SdlRenderBackend.cpp)
engine_uses_headers_of(PUBLIC PkgConfig::GAME_WINDOW_SDL)
