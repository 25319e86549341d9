quibo_gl_test(assets_gl_tests ${CMAKE_CURRENT_LIST_DIR}/assets_gl_test.cpp LIBS quibo_vrml quibo_texture)
target_compile_definitions(assets_gl_tests PRIVATE QUIBO_DATA_DIR="${PROJECT_SOURCE_DIR}/data")
