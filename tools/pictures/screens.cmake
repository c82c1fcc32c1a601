set(SCREEN_SOURCES
  pictures/screens.cpp
)
