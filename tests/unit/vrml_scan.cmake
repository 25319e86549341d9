add_executable(vrml_scan_tests
  ${CMAKE_CURRENT_LIST_DIR}/vrml_scan_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/vrml_stream_test.cpp)
target_link_libraries(vrml_scan_tests PRIVATE quibo_vrml GTest::gtest_main)
gtest_discover_tests(vrml_scan_tests PROPERTIES LABELS unit)
