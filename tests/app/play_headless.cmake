# `sugarcorn play --headless` from the source folder: the autopilot must finish the farm with
# its exit status 0, and the summary must show each field harvested (sugarcane once more for
# its third and fourth zones), every zone delivered, the juice station's three glasses filled and
# capped, the delivered corn peeled into one cube, canes
# crushed and sugar blocks made, the staging keys pressed while harvesting (two bombs, three
# demands popping out, the rim light on and off), the popcorn maker's eleven pieces popped and
# landed on the tray, one egg cooked through the stove's three colour steps, both cooking
# stations visited and left, the camera back from every visit and no fault.
#   cmake -DSUGARCORN=path/to/sugarcorn -P play_headless.cmake
execute_process(COMMAND ${SUGARCORN} play --headless
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}${err}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "sugarcorn play --headless ended with status ${status}")
endif()
foreach(wanted
    "fields harvested +SugarCaneField 4, CornField 2\n"
    "deliveries +sugarcane 4, corn 1 \\(zones delivered 5\\)"
    "corn peeled +1\n"
    "cubes dropped +1\n"
    "bombs exploded +2\n"
    "demands popped +3 \\(shown 3\\)"
    "rim light switched +2 \\(staging keys pressed 12\\)"
    "canes crushed +[1-9][0-9]* \\(Crusher\\)\n"
    "sugar blocks made +[1-9][0-9]* \\(SugarMaker, bars shown 3\\)\n"
    "glasses filled +3 \\(Juice, capped 3\\)\n"
    "popcorn popped +11 \\(landed 11\\)\n"
    "eggs cooked +1 \\(colour steps 3\\)\n"
    "cooking visits +popcorn 1, egg 1 \\(came back 2\\)\n"
    "camera visits +7 \\(came back 7\\)"
    "faults +0\n"
    "goals +reached\n")
  if(NOT out MATCHES "${wanted}")
    message(FATAL_ERROR "the summary lacks a line matching \"${wanted}\"")
  endif()
endforeach()
if(err MATCHES "sugarcorn: fault at" OR NOT err MATCHES " 0 fault\\(s\\)")
  message(FATAL_ERROR "the run reported a fault")
endif()
