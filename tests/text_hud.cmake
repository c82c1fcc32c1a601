# Text and HUD tests (see tests/CMakeLists.txt)
