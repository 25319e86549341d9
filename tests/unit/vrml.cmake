add_executable(vrml_unit_tests
  ${CMAKE_CURRENT_LIST_DIR}/vrml_text_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/vrml_model_test.cpp)
target_link_libraries(vrml_unit_tests PRIVATE quibo_vrml GTest::gtest_main)
gtest_discover_tests(vrml_unit_tests PROPERTIES LABELS unit)
