# Text and HUD tests (see tests/CMakeLists.txt): lettering, the page frame and the
# panel beside the playfield, drawn over a small game tree.
add_executable(text_hud_tests
  text_hud_test.cpp
  game_tree.cpp
  headless_reset.cpp
  test_support.cpp
)
target_link_libraries(text_hud_tests PRIVATE zindle_with_headless zindle_builder GTest::gtest_main)
target_compile_definitions(text_hud_tests PRIVATE ZINDLE_TEST_WORK_DIR="${CMAKE_CURRENT_BINARY_DIR}/work"
  ZINDLE_FIXTURE_DIR="${CMAKE_CURRENT_SOURCE_DIR}/fixtures")
gtest_discover_tests(text_hud_tests DISCOVERY_TIMEOUT 60)
