quibo_fuzz_target(bmp_fuzz ${CMAKE_CURRENT_LIST_DIR}/bmp_fuzz.cpp
  LIBS quibo_texture quibo_gltest
  CORPORA ${CMAKE_CURRENT_LIST_DIR}/bmp_fuzz/seeds ${CMAKE_CURRENT_LIST_DIR}/bmp_fuzz/regressions)
