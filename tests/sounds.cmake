# Tests of the sounds content (see tests/CMakeLists.txt)

# The sounds and songs stages of the builder on their own sources and fixtures.
add_executable(sound_builder_tests
  sound_builder_test.cpp
  test_support.cpp
)
target_link_libraries(sound_builder_tests PRIVATE zindle_builder GTest::gtest_main)
target_compile_definitions(sound_builder_tests PRIVATE
  ZINDLE_TEST_WORK_DIR="${CMAKE_CURRENT_BINARY_DIR}/work"
  ZINDLE_ASSETS_DIR="${PROJECT_SOURCE_DIR}/assets")
gtest_discover_tests(sound_builder_tests DISCOVERY_TIMEOUT 60)

# The effects and songs of the built game tree, measured.
add_executable(sound_content_tests
  sound_content_test.cpp
  test_support.cpp
)
target_link_libraries(sound_content_tests PRIVATE zindle_with_headless GTest::gtest_main)
target_compile_definitions(sound_content_tests PRIVATE
  ZINDLE_TEST_WORK_DIR="${CMAKE_CURRENT_BINARY_DIR}/work"
  ZINDLE_GAME_DIR="${GAME_DIR}")
add_dependencies(sound_content_tests content)
gtest_discover_tests(sound_content_tests DISCOVERY_TIMEOUT 60)
