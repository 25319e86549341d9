find_package(PNG REQUIRED)
add_executable(replay_e2e_tests
    ${CMAKE_CURRENT_LIST_DIR}/replay_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/gl/scene_files.cpp)
target_include_directories(replay_e2e_tests PRIVATE ${PROJECT_SOURCE_DIR})
target_compile_definitions(replay_e2e_tests PRIVATE
    QUIBO_REPLAY="$<TARGET_FILE:quibo-replay>"
    QUIBO_DATA_DIR="${PROJECT_SOURCE_DIR}/data")
target_link_libraries(replay_e2e_tests PRIVATE PNG::PNG GTest::gmock GTest::gtest_main)
add_dependencies(replay_e2e_tests quibo-replay)
gtest_discover_tests(replay_e2e_tests PROPERTIES LABELS e2e RUN_SERIAL TRUE)
