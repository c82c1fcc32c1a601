# Path finding tests (see tests/CMakeLists.txt)
