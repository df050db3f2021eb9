pkg_check_modules(CPP_HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
target_link_libraries(engine_tests PRIVATE PkgConfig::CPP_HTTPLIB)
target_sources(engine_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/AdSdkStandInTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AnalyticsStandInTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CacheFolderTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DesktopSystemTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HttpBodyTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NativeBridgeTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OpenUrlTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SharedLibraryTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WebClientTests.cpp)
