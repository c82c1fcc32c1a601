# lessons.cmake - the lessons' demonstrations, recorded at build time: zindle-sim plays
# each lesson's solution on the built game tree and writes maps/lessonN.rec beside it.

set(LESSON_RECORDINGS)
foreach(n 1 2 3 4)
  set(lesson_source ${PROJECT_SOURCE_DIR}/assets/maps/lesson${n}.level)
  set(lesson_recording ${GAME_DIR}/maps/lesson${n}.rec)
  add_custom_command(
    OUTPUT ${lesson_recording}
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/lesson_recording.sh $<TARGET_FILE:zindle-sim> ${GAME_DIR}
            ${lesson_source} ${lesson_recording}
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/lesson_recording.sh ${lesson_source} ${CONTENT_STAMP} zindle-sim
    COMMENT "Recording lesson ${n}'s demonstration"
    VERBATIM)
  list(APPEND LESSON_RECORDINGS ${lesson_recording})
endforeach()
add_custom_target(lessons ALL DEPENDS ${LESSON_RECORDINGS})
add_dependencies(lessons content)
# The tutorial replays them, so the game is never built without them.
add_dependencies(zindle lessons)
