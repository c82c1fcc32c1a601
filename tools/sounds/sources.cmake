set(SOUND_SOURCES
  sounds/recipe.cpp
  sounds/sounds.cpp
  sounds/speech.cpp
  sounds/synth.cpp
)
