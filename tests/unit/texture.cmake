add_executable(texture_tests ${CMAKE_CURRENT_LIST_DIR}/texture_test.cpp)
target_link_libraries(texture_tests PRIVATE quibo_texture GTest::gtest_main)
gtest_discover_tests(texture_tests PROPERTIES LABELS unit)
