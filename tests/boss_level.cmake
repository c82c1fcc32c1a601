# The Dark Wizard's hall (see tests/CMakeLists.txt): the built level11-1 and BossBackup
# maps checked cell by cell against what the encounter needs, and played through it.
add_executable(boss_level_tests
  boss_level_test.cpp
  headless_reset.cpp
  test_support.cpp
)
target_link_libraries(boss_level_tests PRIVATE zindle_with_headless GTest::gtest_main)
target_compile_definitions(boss_level_tests PRIVATE
  ZINDLE_TEST_WORK_DIR="${CMAKE_CURRENT_BINARY_DIR}/work"
  ZINDLE_GAME_DIR="${GAME_DIR}"
  ZINDLE_ASSETS_DIR="${PROJECT_SOURCE_DIR}/assets")
add_dependencies(boss_level_tests content)
gtest_discover_tests(boss_level_tests DISCOVERY_TIMEOUT 60)
