# Drives the executable through its command line: cmake -DQUILLO=<exe> -DWORK=<folder> -P CliTest.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(fixed --headless --fixed-delta 0.0166667)

function(run expect_rc expect_text)
  execute_process(COMMAND ${QUILLO} ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(all "${out}${err}")
  if(expect_rc STREQUAL "nonzero")
    if(rc EQUAL 0)
      message(FATAL_ERROR "quillo ${ARGN}: exit code 0, expected non-zero\n${all}")
    endif()
  elseif(NOT rc EQUAL expect_rc)
    message(FATAL_ERROR "quillo ${ARGN}: exit code ${rc}, expected ${expect_rc}\n${all}")
  endif()
  if(expect_text AND NOT all MATCHES "${expect_text}")
    message(FATAL_ERROR "quillo ${ARGN}: output lacks '${expect_text}'\n${all}")
  endif()
endfunction()

# A plain run stores its settings in the data folder.
run(0 "" ${fixed} --frames 3 --seed 7 --language German --data-dir ${WORK}/data)
if(NOT EXISTS ${WORK}/data/prefs.json)
  message(FATAL_ERROR "no prefs.json in the data folder")
endif()

# A data folder that cannot be made: logged, the run goes on with settings in memory.
file(WRITE ${WORK}/not-a-folder "x")
run(0 "cannot use the data folder" ${fixed} --frames 2 --data-dir ${WORK}/not-a-folder/sub)

# Bad options are refused with exit code 2, a message naming the option, the value and what it accepts.
run(2 "--fixed-delta: \"0\" is not accepted; give seconds per frame from 0.0001 to 10" ${fixed} --fixed-delta 0 --frames 1)
run(2 "--fixed-delta: \"nan\" is not accepted" ${fixed} --fixed-delta nan --frames 1 --data-dir ${WORK}/data)
run(2 "--fixed-delta: \"inf\" is not accepted" ${fixed} --fixed-delta inf --frames 1 --data-dir ${WORK}/data)
run(2 "--frames: \"-1\" is not accepted; give a whole number of frames, 0 or more" ${fixed} --frames -1)
run(2 "--frames: \"x\" is not accepted" ${fixed} --frames x)
run(2 "--seed: \"-3\" is not accepted; give a whole number" ${fixed} --frames 1 --seed -3)
run(2 "--screen-size: \"800\" is not accepted; give WIDTHxHEIGHT" ${fixed} --frames 1 --screen-size 800)
run(2 "not expected: --wobble.*--help" ${fixed} --frames 1 --wobble)
# A script that cannot be read (missing, not a regular file, too large) exits 2 before the game starts,
# and a FIFO nobody writes to does not hang the run.
execute_process(COMMAND mkfifo ${WORK}/fifo.txt)
file(WRITE ${WORK}/huge.txt "")
execute_process(COMMAND truncate -s 2M ${WORK}/huge.txt)
foreach(case "no-such-script.txt|No such file" "fifo.txt|not a regular file" "huge.txt|larger than 1048576 bytes")
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 name)
  list(GET parts 1 why)
  run(2 "cannot read the script ${WORK}/${name}: ${why}" ${fixed} --data-dir ${WORK}/data --script ${WORK}/${name})
endforeach()
run(2 "cannot read the script /dev/zero: not a regular file" ${fixed} --data-dir ${WORK}/data --script /dev/zero)

# A headless run says what it does: the screen, how it ends and stops, and each scene it enters.
run(0 "running headless.*1280 x 720 screen.*at most 40 frames.*Ctrl\\+C.*scene InitScene.*scene MainMenu"
    ${fixed} --frames 40 --data-dir ${WORK}/data)

# Errors logged while the stored settings open count for `expect no errors`.
file(MAKE_DIRECTORY ${WORK}/corrupt)
file(WRITE ${WORK}/corrupt/prefs.json "{not json")
file(WRITE ${WORK}/no-errors.txt "wait 3 frames\nexpect no errors\n")
run(1 "no-errors.txt:2: step \"expect no errors\" failed: expected no error logged; found [0-9]+ error"
    ${fixed} --data-dir ${WORK}/corrupt --script ${WORK}/no-errors.txt)
run(1 "no-errors.txt:2: step \"expect no errors\" failed.*cannot use the data folder"
    ${fixed} --data-dir ${WORK}/not-a-folder/sub --script ${WORK}/no-errors.txt)
run(0 "2 steps passed" ${fixed} --data-dir ${WORK}/data --script ${WORK}/no-errors.txt)

# One screen for every run: a tap at a pixel lands on the same spot with or without a screenshot (which
# draws on a window), and --screen-size sets another screen. The menu's logo covers (30..190, 570..690)
# on 1280 x 720 and (45..285, 855..1035) on 1920 x 1080.
function(tap_logo_script file x y)
  set(text "wait until scene MainMenu active within 120 frames\nwait 0.6 seconds\n")
  foreach(i RANGE 1 6)
    string(APPEND text "tap ${x} ${y}\n")
  endforeach()
  file(WRITE ${file} "${text}expect scene HiddenMenu\n")
endfunction()
tap_logo_script(${WORK}/tap-720.txt 40 600)
tap_logo_script(${WORK}/tap-1080.txt 60 900)
run(0 "9 steps passed" ${fixed} --data-dir ${WORK}/tap1 --script ${WORK}/tap-720.txt)
run(0 "9 steps passed" ${fixed} --data-dir ${WORK}/tap2 --script ${WORK}/tap-720.txt --screenshot ${WORK}/tap.png)
run(1 "expected scene \"HiddenMenu\" active" ${fixed} --data-dir ${WORK}/tap3 --script ${WORK}/tap-1080.txt)
run(0 "9 steps passed" ${fixed} --data-dir ${WORK}/tap4 --script ${WORK}/tap-1080.txt --screen-size 1920x1080)
run(0 "9 steps passed" ${fixed} --data-dir ${WORK}/tap5 --script ${WORK}/tap-1080.txt --screen-size 1920x1080
    --screenshot ${WORK}/tap.png)
file(READ ${WORK}/tap.png size OFFSET 16 LIMIT 8 HEX)
if(NOT size STREQUAL "0000078000000438")
  message(FATAL_ERROR "a 1920x1080 screen's screenshot: IHDR reads ${size}")
endif()

# Scripts: a failed step exits 1 with its line; an unreadable step exits 2; the frame limit ends a
# script that is still waiting.
file(WRITE ${WORK}/fail.txt "wait 2 frames\nexpect scene NoSuchScene\n")
run(1 "fail.txt:2: step \"expect scene NoSuchScene\" failed" ${fixed} --data-dir ${WORK}/data --script ${WORK}/fail.txt)
file(WRITE ${WORK}/bad.txt "wait 2 frames\nwobble\n")
run(2 "bad.txt:2: cannot read step \"wobble\"" ${fixed} --data-dir ${WORK}/data --script ${WORK}/bad.txt)
file(WRITE ${WORK}/long.txt "wait 100 frames\n")
run(1 "the frame limit was reached" ${fixed} --frames 10 --data-dir ${WORK}/data --script ${WORK}/long.txt)
file(WRITE ${WORK}/pass.txt "expect scene InitScene\nwait 0.25 seconds\n")
run(0 "2 steps passed" ${fixed} --data-dir ${WORK}/data --script ${WORK}/pass.txt)
