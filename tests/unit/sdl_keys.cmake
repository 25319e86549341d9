find_package(SDL2 REQUIRED)

# Which keys of the Linux program reach the game, without a display.
add_executable(sdl_keys_tests
    ${CMAKE_CURRENT_LIST_DIR}/sdl_keys_test.cpp
    ${PROJECT_SOURCE_DIR}/shell/sdl/key_map.cpp)
target_include_directories(sdl_keys_tests PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(sdl_keys_tests PRIVATE SDL2::SDL2 GTest::gtest_main)
gtest_discover_tests(sdl_keys_tests PROPERTIES LABELS unit)
