quibo_gl_test(render_tests
    ${CMAKE_CURRENT_LIST_DIR}/init_gl_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/arena_list_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/load_props_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/draw_scene_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/feedback.cpp
    ${CMAKE_CURRENT_LIST_DIR}/scene_files.cpp
    ${CMAKE_CURRENT_LIST_DIR}/render_test_host.cpp
    LIBS quibo_render GTest::gmock)
