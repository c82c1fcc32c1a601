set(SPRITE_SOURCES
  pictures/sprites.cpp
)
