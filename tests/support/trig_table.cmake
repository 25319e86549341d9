# The program that prints the hard-case table of the game's trigonometry and
# formatting, built alike by the Linux build (tests/unit), the Windows build
# (tests/wine) and the web build (tests/web), whose tables must be the same
# line for line. Included by each; the target is trig_table in all three.
add_executable(trig_table
    ${PROJECT_SOURCE_DIR}/tests/support/trig_table.cpp
    ${PROJECT_SOURCE_DIR}/tests/support/trig_cases.cpp)
target_include_directories(trig_table PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(trig_table PRIVATE quibo_game)
