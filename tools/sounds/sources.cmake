set(SOUND_SOURCES
  sounds/sounds.cpp
)
