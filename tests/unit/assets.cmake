# The committed assets are exactly what the generator makes.
add_test(NAME assets_regenerate
  COMMAND ${CMAKE_COMMAND} -DGENERATOR=$<TARGET_FILE:quibo-assets>
          -DOUT=${CMAKE_CURRENT_BINARY_DIR}/assets_regenerate -DSOURCE=${PROJECT_SOURCE_DIR}
          -P ${PROJECT_SOURCE_DIR}/tools/assets/check_assets.cmake)
set_tests_properties(assets_regenerate PROPERTIES LABELS unit)

# The committed pictures and icons, read as plain files.
find_package(PNG REQUIRED)
add_executable(asset_file_tests ${CMAKE_CURRENT_LIST_DIR}/asset_file_test.cpp)
target_compile_definitions(asset_file_tests PRIVATE QUIBO_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
target_link_libraries(asset_file_tests PRIVATE PNG::PNG GTest::gtest_main)
gtest_discover_tests(asset_file_tests PROPERTIES LABELS unit)
