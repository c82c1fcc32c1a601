# Tests of the screens content (see tests/CMakeLists.txt): the screens' pictures in
# the built game tree against the layouts that draw them, and the screens stage of
# the builder on its own sources and on broken ones.
add_executable(screen_content_tests
  screen_content_test.cpp
  screen_builder_test.cpp
  test_support.cpp
)
target_link_libraries(screen_content_tests PRIVATE zindle_with_headless zindle_builder GTest::gtest_main)
target_compile_definitions(screen_content_tests PRIVATE
  ZINDLE_TEST_WORK_DIR="${CMAKE_CURRENT_BINARY_DIR}/work"
  ZINDLE_ASSETS_DIR="${PROJECT_SOURCE_DIR}/assets"
  ZINDLE_GAME_DIR="${GAME_DIR}")
add_dependencies(screen_content_tests content)
gtest_discover_tests(screen_content_tests DISCOVERY_TIMEOUT 60)
