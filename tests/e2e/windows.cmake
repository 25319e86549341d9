# The Windows program under Wine inside Xvfb. Registered only when the cross
# build (tools/test makes it first) holds the .exe.
set(QUIBO_WIN_BUILD_DIR "" CACHE PATH "Build directory of the mingw-w64 cross build")
set(quibo_win_exe ${QUIBO_WIN_BUILD_DIR}/shell/win32/quibo.exe)
find_program(QUIBO_MINGW_CXX x86_64-w64-mingw32-g++)

if(QUIBO_WIN_BUILD_DIR AND EXISTS ${quibo_win_exe} AND QUIBO_MINGW_CXX)
  # The probe looks at the game's windows from inside the same Wine server.
  set(quibo_probe ${CMAKE_CURRENT_BINARY_DIR}/windows_probe.exe)
  add_custom_command(OUTPUT ${quibo_probe}
      COMMAND ${QUIBO_MINGW_CXX} -std=c++17 -O1 -Wall -Wextra -static
          -o ${quibo_probe} ${CMAKE_CURRENT_SOURCE_DIR}/windows_probe.cpp
      DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/windows_probe.cpp
      VERBATIM)
  add_custom_target(windows_probe ALL DEPENDS ${quibo_probe})

  set(quibo_wine_env
      QUIBO_EXE=${quibo_win_exe}
      QUIBO_PROBE=${quibo_probe}
      QUIBO_DATA=${PROJECT_SOURCE_DIR}/data
      WINEPREFIX=${CMAKE_BINARY_DIR}/wine-prefix)

  add_test(NAME win_prefix_setup COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/wine_prefix_setup.sh)
  add_test(NAME win_prefix_cleanup COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/wine_prefix_cleanup.sh)
  set_tests_properties(win_prefix_setup PROPERTIES FIXTURES_SETUP wine_prefix)
  set_tests_properties(win_prefix_cleanup PROPERTIES FIXTURES_CLEANUP wine_prefix)
  set_tests_properties(win_prefix_setup win_prefix_cleanup PROPERTIES
      LABELS e2e RUN_SERIAL TRUE TIMEOUT 600 ENVIRONMENT "${quibo_wine_env}")

  foreach(name dialog start_click keys fullscreen missing_model)
    add_test(NAME win_${name} COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/windows_${name}_test.sh)
    set_tests_properties(win_${name} PROPERTIES
        LABELS e2e RUN_SERIAL TRUE TIMEOUT 300 FIXTURES_REQUIRED wine_prefix
        ENVIRONMENT "${quibo_wine_env}")
  endforeach()

  # The player's zip, when the cross build has made it.
  set(quibo_win_zip ${QUIBO_WIN_BUILD_DIR}/quibo-windows.zip)
  if(EXISTS ${quibo_win_zip})
    add_test(NAME win_zip COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/windows_zip_test.sh)
    set_tests_properties(win_zip PROPERTIES
        LABELS e2e RUN_SERIAL TRUE TIMEOUT 300 FIXTURES_REQUIRED wine_prefix
        ENVIRONMENT "${quibo_wine_env};QUIBO_ZIP=${quibo_win_zip}")
  endif()

  # The Windows build's trigonometry and formatting, line for line with Linux's.
  set(quibo_win_trig_table ${QUIBO_WIN_BUILD_DIR}/tests/wine/trig_table.exe)
  if(EXISTS ${quibo_win_trig_table})
    add_test(NAME win_trig_table COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/windows_trig_table_test.sh)
    set_tests_properties(win_trig_table PROPERTIES
        LABELS e2e RUN_SERIAL TRUE TIMEOUT 300 FIXTURES_REQUIRED wine_prefix
        ENVIRONMENT "${quibo_wine_env};QUIBO_TRIG_TABLE=$<TARGET_FILE:trig_table>;QUIBO_WIN_TRIG_TABLE=${quibo_win_trig_table}")
  endif()

  add_test(NAME win_imports COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/windows_imports_test.sh)
  set_tests_properties(win_imports PROPERTIES LABELS e2e ENVIRONMENT "QUIBO_EXE=${quibo_win_exe}")
endif()
