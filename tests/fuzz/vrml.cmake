quibo_fuzz_target(vrml_fuzz ${CMAKE_CURRENT_LIST_DIR}/vrml_fuzz.cpp
  LIBS quibo_vrml quibo_gltest
  CORPORA ${CMAKE_CURRENT_LIST_DIR}/vrml_fuzz/seeds ${CMAKE_CURRENT_LIST_DIR}/vrml_fuzz/regressions)
