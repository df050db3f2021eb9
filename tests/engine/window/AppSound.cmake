# The game with a window plays through the sound device, and without one goes on silently; a
# headless run never opens one. SDL's dummy drivers stand in for a display and a sound card.
set(cases
  "dummy|video|sound output at"
  "nonexistent|video|no sound output"
  "dummy|headless|")
foreach(case ${cases})
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 audio)
  list(GET parts 1 mode)
  list(LENGTH parts n)
  set(expected "")
  if(n GREATER 2)
    list(GET parts 2 expected)
  endif()
  set(args --frames 5 --fixed-delta 0.0166667 --data-dir ${OUT}/data-${audio}-${mode})
  if(mode STREQUAL "headless")
    list(APPEND args --headless)
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=${audio} ${QUILLO} ${args}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(all "${out}${err}")
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${audio}/${mode}: the game exited with ${rc}:\n${all}")
  endif()
  if(expected STREQUAL "")
    if(all MATCHES "sound output")
      message(FATAL_ERROR "${audio}/${mode}: a headless run touched the sound device:\n${all}")
    endif()
  elseif(NOT all MATCHES "${expected}")
    message(FATAL_ERROR "${audio}/${mode}: expected \"${expected}\" in:\n${all}")
  endif()
endforeach()
