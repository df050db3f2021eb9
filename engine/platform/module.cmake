find_package(CURL REQUIRED)
target_sources(engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/AdBannerComponent.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AdSdkStandIn.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AnalyticsStandIns.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Application.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CacheFolder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DesktopSystem.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HttpBody.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NativeBridge.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NativeStandIns.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlatformServices.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WallClock.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WebAddress.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WebClient.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WebRequest.cpp)
target_link_libraries(engine PUBLIC CURL::libcurl)
