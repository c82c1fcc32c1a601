set(SONG_SOURCES
  songs/songs.cpp
)
