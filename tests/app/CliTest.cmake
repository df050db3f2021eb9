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

# Bad options are refused.
run(nonzero "" ${fixed} --fixed-delta 0 --frames 1 --data-dir ${WORK}/data)
run(nonzero "" ${fixed} --frames -1 --data-dir ${WORK}/data)
run(nonzero "" ${fixed} --script ${WORK}/no-such-script.txt --data-dir ${WORK}/data)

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
