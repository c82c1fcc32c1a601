# Tests of the screens content (see tests/CMakeLists.txt)
