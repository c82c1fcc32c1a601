set(SONG_SOURCES
  songs/note_names.cpp
  songs/score.cpp
  songs/songs.cpp
)
