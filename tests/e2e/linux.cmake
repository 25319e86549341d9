# End-to-end tests of the Linux program: the real program under its own Xvfb,
# driven by real key events.
find_package(X11 REQUIRED)

# The close box without a window manager: sends WM_DELETE_WINDOW.
add_executable(linux_close_window ${CMAKE_CURRENT_LIST_DIR}/linux_close_window.cpp)
target_link_libraries(linux_close_window PRIVATE X11::X11)

# quibo_linux_e2e(name script): runs tests/e2e/<script> with the program, the
# data folder and the close helper.
function(quibo_linux_e2e name script)
  add_test(NAME ${name}
    COMMAND bash ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/${script}
      $<TARGET_FILE:quibo> ${PROJECT_SOURCE_DIR}/data $<TARGET_FILE:linux_close_window>)
  set_tests_properties(${name} PROPERTIES LABELS e2e RUN_SERIAL TRUE TIMEOUT 240)
endfunction()

quibo_linux_e2e(linux_start linux_start.sh)
quibo_linux_e2e(linux_keys linux_keys.sh)
quibo_linux_e2e(linux_close linux_close.sh)
quibo_linux_e2e(linux_assets linux_assets.sh)
quibo_linux_e2e(linux_fullscreen linux_fullscreen.sh)

add_test(NAME linux_install
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/linux_install.sh ${CMAKE_BINARY_DIR})
set_tests_properties(linux_install PROPERTIES LABELS e2e RUN_SERIAL TRUE TIMEOUT 240)
