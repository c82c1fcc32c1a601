# Solver tests (see tests/CMakeLists.txt): zindle-solve run as a program over tiny
# fixture levels, and the saved play state it searches with.
add_executable(solve_tests
  solve_test.cpp
  play_state_test.cpp
  game_tree.cpp
  headless_reset.cpp
  test_support.cpp
)
target_link_libraries(solve_tests PRIVATE zindle_with_headless zindle_builder GTest::gtest_main nlohmann_json::nlohmann_json)
target_compile_definitions(solve_tests PRIVATE ZINDLE_TEST_WORK_DIR="${CMAKE_CURRENT_BINARY_DIR}/work"
  ZINDLE_FIXTURE_DIR="${CMAKE_CURRENT_SOURCE_DIR}/fixtures"
  ZINDLE_SOLVE="$<TARGET_FILE:zindle-solve>" ZINDLE_SIM="$<TARGET_FILE:zindle-sim>")
add_dependencies(solve_tests zindle-solve zindle-sim)
gtest_discover_tests(solve_tests DISCOVERY_TIMEOUT 60)
