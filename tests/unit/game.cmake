add_executable(game_tests
    ${CMAKE_CURRENT_LIST_DIR}/float_helpers_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/game_state_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/player_motion_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/prize_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/robots_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/long_run_test.cpp)
target_link_libraries(game_tests PRIVATE quibo_game GTest::gtest_main)
gtest_discover_tests(game_tests PROPERTIES LABELS unit)
