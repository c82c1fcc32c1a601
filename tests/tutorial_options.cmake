# Tutorial and options screen tests (see tests/CMakeLists.txt): the tutorial's
# stages over fixture lessons and recordings, the options screen's items, bubbles
# and control set-up, each over a small game tree; and both in a real window.
foreach(name tutorial options_menu)
  add_executable(${name}_tests
    ${name}_test.cpp
    game_tree.cpp
    headless_reset.cpp
    test_support.cpp
  )
  target_link_libraries(${name}_tests PRIVATE zindle_with_headless zindle_builder GTest::gtest_main)
  target_compile_definitions(${name}_tests PRIVATE ZINDLE_TEST_WORK_DIR="${CMAKE_CURRENT_BINARY_DIR}/work"
    ZINDLE_FIXTURE_DIR="${CMAKE_CURRENT_SOURCE_DIR}/fixtures")
  gtest_discover_tests(${name}_tests DISCOVERY_TIMEOUT 60)
endforeach()

add_test(NAME end_to_end_options
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/end_to_end_options_test.sh $<TARGET_FILE_DIR:zindle>
  ${CMAKE_CURRENT_SOURCE_DIR}/lsan_suppressions.txt)
