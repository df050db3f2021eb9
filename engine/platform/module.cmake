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
  ${CMAKE_CURRENT_LIST_DIR}/WebRequest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/detail/CurlApi.cpp
  ${CMAKE_CURRENT_LIST_DIR}/detail/SdlOnFirstUse.cpp
  ${CMAKE_CURRENT_LIST_DIR}/detail/SharedLibrary.cpp)
# libcurl is opened when the first web request is made (detail/CurlApi.h): its headers only, no link.
target_include_directories(engine SYSTEM PRIVATE ${CURL_INCLUDE_DIRS})
target_link_libraries(engine PUBLIC ${CMAKE_DL_LIBS})
