add_library(quibo_vrml_testfiles STATIC ${CMAKE_CURRENT_LIST_DIR}/vrml_files.cpp)
target_link_libraries(quibo_vrml_testfiles PUBLIC quibo_vrml quibo_texture quibo_gltest)

quibo_gl_test(vrml_gl_tests
  ${CMAKE_CURRENT_LIST_DIR}/vrml_reader_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/vrml_draw_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/vrml_log_test.cpp
  LIBS quibo_vrml quibo_vrml_testfiles)

if(TARGET quibo-report)
  quibo_gl_test(report_tool_tests ${CMAKE_CURRENT_LIST_DIR}/report_tool_test.cpp LIBS quibo_vrml_testfiles)
  target_compile_definitions(report_tool_tests PRIVATE QUIBO_REPORT_TOOL="$<TARGET_FILE:quibo-report>")
  add_dependencies(report_tool_tests quibo-report)
endif()
