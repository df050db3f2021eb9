find_package(SDL2 REQUIRED)
target_sources(engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/AudioBackend.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AudioClip.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AudioClipLibrary.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AudioListener.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AudioSource.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AudioSystem.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SdlAudioBackend.cpp
  ${CMAKE_CURRENT_LIST_DIR}/detail/DeviceMix.cpp
  ${CMAKE_CURRENT_LIST_DIR}/detail/Voice.cpp
  ${CMAKE_CURRENT_LIST_DIR}/detail/WavFile.cpp)
engine_uses_headers_of(PUBLIC SDL2::SDL2)
# Only to keep ALSA's own error output off the console when there is no sound card.
pkg_check_modules(ALSA REQUIRED IMPORTED_TARGET alsa)
engine_uses_headers_of(PRIVATE PkgConfig::ALSA)
