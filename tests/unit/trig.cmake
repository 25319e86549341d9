# The game's trigonometry against MPFR, and the table program whose output the
# Windows build must reproduce under Wine.
find_library(QUIBO_MPFR_LIBRARY mpfr REQUIRED)
find_library(QUIBO_GMP_LIBRARY gmp REQUIRED)
find_package(Threads REQUIRED)
add_executable(trig_tests
    ${CMAKE_CURRENT_LIST_DIR}/trig_oracle_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/trig_cases.cpp)
target_link_libraries(trig_tests PRIVATE quibo_game ${QUIBO_MPFR_LIBRARY} ${QUIBO_GMP_LIBRARY}
    Threads::Threads GTest::gtest_main)
gtest_discover_tests(trig_tests PROPERTIES LABELS unit)

add_executable(trig_table ${CMAKE_CURRENT_LIST_DIR}/trig_table.cpp ${CMAKE_CURRENT_LIST_DIR}/trig_cases.cpp)
target_link_libraries(trig_table PRIVATE quibo_game)
