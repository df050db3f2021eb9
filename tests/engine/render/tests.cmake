target_sources(engine_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/RenderTests.cpp ${CMAKE_CURRENT_LIST_DIR}/ParticleTests.cpp)
target_sources(engine_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/CameraOrderTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SpritePictureTests.cpp ${CMAKE_CURRENT_LIST_DIR}/TextureTests.cpp)
