quibo_gl_test(texture_gl_tests ${CMAKE_CURRENT_LIST_DIR}/texture_gl_test.cpp LIBS quibo_texture)
