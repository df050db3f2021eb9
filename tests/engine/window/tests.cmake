target_sources(engine_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/WindowTests.cpp)
# The game itself, headless, writes its last frame as a PNG of the window's size.
add_test(NAME app.headless_screenshot
  COMMAND ${CMAKE_COMMAND} -DQUILLO=$<TARGET_FILE:quillo> -DOUT=${CMAKE_CURRENT_BINARY_DIR}/app-screenshot
          -P ${CMAKE_CURRENT_LIST_DIR}/AppScreenshot.cmake)
# With a window the game opens the sound device, and goes on silently without one.
add_test(NAME app.window_sound
  COMMAND ${CMAKE_COMMAND} -DQUILLO=$<TARGET_FILE:quillo> -DOUT=${CMAKE_CURRENT_BINARY_DIR}/app-sound
          -P ${CMAKE_CURRENT_LIST_DIR}/AppSound.cmake)
