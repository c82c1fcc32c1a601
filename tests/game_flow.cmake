# The game from the title to the credits (see tests/CMakeLists.txt): the mode
# machine and the front-end screens on the headless backends over a small game
# tree, and the real game in a real window under Xvfb from the title into the
# first level.
add_executable(game_flow_tests
  game_flow_test.cpp
  game_tree.cpp
  headless_reset.cpp
  test_support.cpp
)
target_link_libraries(game_flow_tests PRIVATE zindle_with_headless zindle_builder GTest::gtest_main)
target_compile_definitions(game_flow_tests PRIVATE ZINDLE_TEST_WORK_DIR="${CMAKE_CURRENT_BINARY_DIR}/work"
  ZINDLE_FIXTURE_DIR="${CMAKE_CURRENT_SOURCE_DIR}/fixtures")
gtest_discover_tests(game_flow_tests DISCOVERY_TIMEOUT 60)

# Screenshots of every stage are kept in end_to_end/ of the build's tests folder.
add_test(NAME end_to_end
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/end_to_end_test.sh
  --game $<TARGET_FILE_DIR:zindle>
  --suppressions ${CMAKE_CURRENT_SOURCE_DIR}/lsan_suppressions.txt
  --shots ${CMAKE_CURRENT_BINARY_DIR}/end_to_end)
