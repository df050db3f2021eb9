# Runs the game headless for a few frames with --screenshot and checks the PNG: signature and size.
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
set(png ${OUT}/last-frame.png)
execute_process(COMMAND ${QUILLO} --headless --frames 5 --fixed-delta 0.0166667 --data-dir ${OUT}/data
                        --screenshot ${png}
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the game exited with ${rc}")
endif()
if(NOT EXISTS ${png})
  message(FATAL_ERROR "no screenshot at ${png}")
endif()
file(READ ${png} signature LIMIT 8 HEX)
if(NOT signature STREQUAL "89504e470d0a1a0a")
  message(FATAL_ERROR "not a PNG file: ${signature}")
endif()
# The IHDR chunk: width and height, big-endian, from byte 16.
file(READ ${png} size OFFSET 16 LIMIT 8 HEX)
if(NOT size STREQUAL "00000500000002d0")
  message(FATAL_ERROR "expected 1280 x 720 pixels, IHDR reads ${size}")
endif()

# A scenario's screenshot steps save the frame of their moment, so one run captures several; a
# headless run draws only those.
set(script ${OUT}/moments.txt)
file(WRITE ${script} "wait 3 frames\nscreenshot ${OUT}/first.png\nwait 30 frames\nscreenshot \"${OUT}/second.png\"\n")
execute_process(COMMAND ${QUILLO} --headless --fixed-delta 0.0166667 --data-dir ${OUT}/data-moments
                        --screen-size 640x360 --screenshot ${OUT}/last.png --script ${script}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the scripted run exited with ${rc}:\n${out}${err}")
endif()
foreach(shot first second last)
  if(NOT EXISTS ${OUT}/${shot}.png)
    message(FATAL_ERROR "no ${shot} screenshot")
  endif()
  file(READ ${OUT}/${shot}.png size OFFSET 16 LIMIT 8 HEX)
  if(NOT size STREQUAL "0000028000000168")
    message(FATAL_ERROR "expected the ${shot} screenshot at 640 x 360 pixels, IHDR reads ${size}")
  endif()
endforeach()
