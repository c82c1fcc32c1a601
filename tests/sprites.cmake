# Tests of the sprites content (see tests/CMakeLists.txt)

# The sprites stage of the builder on small sources of its own, and on ours twice.
add_executable(sprite_builder_tests
  sprite_builder_test.cpp
  test_support.cpp
)
target_link_libraries(sprite_builder_tests PRIVATE zindle_builder GTest::gtest_main)
target_compile_definitions(sprite_builder_tests PRIVATE
  ZINDLE_TEST_WORK_DIR="${CMAKE_CURRENT_BINARY_DIR}/work"
  ZINDLE_ASSETS_DIR="${PROJECT_SOURCE_DIR}/assets")
gtest_discover_tests(sprite_builder_tests DISCOVERY_TIMEOUT 60)

# The sprites, tiles and cast of the built game tree, loaded as the game loads them.
add_executable(sprite_content_tests
  sprite_content_test.cpp
  test_support.cpp
)
target_link_libraries(sprite_content_tests PRIVATE zindle_with_headless zindle_builder GTest::gtest_main)
target_compile_definitions(sprite_content_tests PRIVATE
  ZINDLE_TEST_WORK_DIR="${CMAKE_CURRENT_BINARY_DIR}/work"
  ZINDLE_GAME_DIR="${GAME_DIR}"
  ZINDLE_ASSETS_DIR="${PROJECT_SOURCE_DIR}/assets")
add_dependencies(sprite_content_tests content)
gtest_discover_tests(sprite_content_tests DISCOVERY_TIMEOUT 60)
