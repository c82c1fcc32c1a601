# Monster tests (see tests/CMakeLists.txt): monsters, shots and frozen monsters on
# small levels compiled from text against the fixture kinds.
add_executable(monster_tests
  monster_test.cpp
  game_tree.cpp
  headless_reset.cpp
  test_support.cpp
)
target_link_libraries(monster_tests PRIVATE zindle_with_headless zindle_builder GTest::gtest_main)
target_compile_definitions(monster_tests PRIVATE ZINDLE_TEST_WORK_DIR="${CMAKE_CURRENT_BINARY_DIR}/work"
  ZINDLE_FIXTURE_DIR="${CMAKE_CURRENT_SOURCE_DIR}/fixtures")
gtest_discover_tests(monster_tests DISCOVERY_TIMEOUT 60)
