# Tests of the sprites content (see tests/CMakeLists.txt)
