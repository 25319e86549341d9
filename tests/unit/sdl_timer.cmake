find_package(SDL2 REQUIRED)

# The timer layer of the Linux program on its own: it needs SDL's timer and
# event queue, no display.
add_executable(sdl_timer_tests
    ${CMAKE_CURRENT_LIST_DIR}/sdl_timer_test.cpp
    ${PROJECT_SOURCE_DIR}/shell/sdl/game_timer.cpp)
target_include_directories(sdl_timer_tests PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(sdl_timer_tests PRIVATE SDL2::SDL2 GTest::gtest_main)
# The rate test measures real seconds; it runs alone so other tests don't starve its thread.
gtest_discover_tests(sdl_timer_tests PROPERTIES LABELS unit RUN_SERIAL TRUE)
