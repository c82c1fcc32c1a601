# Tests of the sounds content (see tests/CMakeLists.txt)
