# The setup dialog's logic without a display: its layout and how settings and
# controls map to each other.
add_executable(sdl_setup_tests
    ${CMAKE_CURRENT_LIST_DIR}/sdl_setup_test.cpp
    ${PROJECT_SOURCE_DIR}/shell/sdl/setup_layout.cpp
    ${PROJECT_SOURCE_DIR}/shell/sdl/setup_settings.cpp)
target_include_directories(sdl_setup_tests PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(sdl_setup_tests PRIVATE quibo_game GTest::gtest_main)
gtest_discover_tests(sdl_setup_tests PROPERTIES LABELS unit)
