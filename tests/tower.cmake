# Tower tests (see tests/CMakeLists.txt): every level source in assets/maps/ played by
# zindle-sim on the built game tree, under 50 seeds (10 under the sanitizers, whose
# runs cost ten times as much; tools/prove_levels.sh plays 1000), and the level book's
# figures of the tower. The levels are listed when the tests run, so a level added
# since the last build is proven too.
add_executable(tower_tests
  tower_test.cpp
  headless_reset.cpp
  test_support.cpp
)
target_link_libraries(tower_tests PRIVATE zindle_level_facts GTest::gtest_main nlohmann_json::nlohmann_json)
target_compile_definitions(tower_tests PRIVATE ZINDLE_TEST_WORK_DIR="${CMAKE_CURRENT_BINARY_DIR}/work"
  ZINDLE_SIM="$<TARGET_FILE:zindle-sim>" ZINDLE_GAME_DIR="${GAME_DIR}"
  ZINDLE_LEVEL_SOURCES="${PROJECT_SOURCE_DIR}/assets/maps" ZINDLE_ASSETS_DIR="${PROJECT_SOURCE_DIR}/assets"
  ZINDLE_PROOF_SEEDS=$<IF:$<BOOL:${ZINDLE_SANITIZE}>,10,50>)
add_dependencies(tower_tests zindle-sim content lessons)
gtest_discover_tests(tower_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60)

# The measures of a solution (steps with input, decisions, ideas used) on tiny levels
# of the fixture kinds.
add_executable(measures_tests
  solution_measures_test.cpp
  game_tree.cpp
  headless_reset.cpp
  test_support.cpp
)
target_link_libraries(measures_tests PRIVATE zindle_level_facts GTest::gtest_main)
target_compile_definitions(measures_tests PRIVATE ZINDLE_TEST_WORK_DIR="${CMAKE_CURRENT_BINARY_DIR}/work"
  ZINDLE_FIXTURE_DIR="${CMAKE_CURRENT_SOURCE_DIR}/fixtures")
gtest_discover_tests(measures_tests DISCOVERY_TIMEOUT 60)
