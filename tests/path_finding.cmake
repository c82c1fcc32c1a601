# Path finding tests (see tests/CMakeLists.txt): the search runs on levels the tests
# lay out in memory, so no game tree is needed.
add_executable(path_finding_tests path_finding_test.cpp)
target_link_libraries(path_finding_tests PRIVATE zindle_with_headless GTest::gtest_main)
gtest_discover_tests(path_finding_tests DISCOVERY_TIMEOUT 60)
