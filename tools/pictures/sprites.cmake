set(SPRITE_SOURCES
  pictures/pixel_art.cpp
  pictures/readability.cpp
  pictures/sprite_art.cpp
  pictures/sprite_drawing.cpp
  pictures/sprites.cpp
)
