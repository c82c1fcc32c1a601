# Tower tests (see tests/CMakeLists.txt): every level source in assets/maps/ played by
# zindle-sim on the built game tree, under 50 seeds (10 under the sanitizers, whose
# runs cost ten times as much; tools/prove_levels.sh plays 1000). The levels are
# listed when the tests run, so a level added since the last build is proven too.
add_executable(tower_tests
  tower_test.cpp
  headless_reset.cpp
  test_support.cpp
)
target_link_libraries(tower_tests PRIVATE zindle_with_headless zindle_builder GTest::gtest_main nlohmann_json::nlohmann_json)
target_compile_definitions(tower_tests PRIVATE ZINDLE_TEST_WORK_DIR="${CMAKE_CURRENT_BINARY_DIR}/work"
  ZINDLE_SIM="$<TARGET_FILE:zindle-sim>" ZINDLE_GAME_DIR="${GAME_DIR}"
  ZINDLE_LEVEL_SOURCES="${PROJECT_SOURCE_DIR}/assets/maps" ZINDLE_ASSETS_DIR="${PROJECT_SOURCE_DIR}/assets"
  ZINDLE_PROOF_SEEDS=$<IF:$<BOOL:${ZINDLE_SANITIZE}>,10,50>)
add_dependencies(tower_tests zindle-sim content lessons)
gtest_discover_tests(tower_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60)
