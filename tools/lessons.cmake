# The lessons' recordings, written at build time (see tests/tower.cmake).
