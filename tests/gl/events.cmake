quibo_gl_test(events_tests
    ${CMAKE_CURRENT_LIST_DIR}/events_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/recording_platform.cpp
    ${CMAKE_CURRENT_LIST_DIR}/render_test_host.cpp
    LIBS quibo_events GTest::gmock)
