# Runs the programs unpacked from the Debian packages in ROOT as a user would after installing them: the
# demo builds a pair, and the editor opens that pair and draws its window (offscreen, as there is no display).

include(${CMAKE_CURRENT_LIST_DIR}/Run.cmake)

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
execute_process(COMMAND ${ROOT}/usr/bin/velmora --version OUTPUT_VARIABLE version COMMAND_ERROR_IS_FATAL ANY)
if(NOT version STREQUAL "velmora ${VERSION}\n")
    message(FATAL_ERROR "the installed velmora says \"${version}\", the project is ${VERSION}")
endif()
run(${CMAKE_COMMAND} -E chdir ${WORK_DIR} ${CMAKE_COMMAND} -E env VELMORA_AUDIO=virtual
    ${ROOT}/usr/bin/velmora --quiet --yes demo ${WORK_DIR}/demo)
if(NOT EXISTS ${WORK_DIR}/demo/META.IMG OR NOT EXISTS ${WORK_DIR}/demo/SAMPLE.IMG)
    message(FATAL_ERROR "the installed velmora demo made no pair")
endif()
if(EXISTS ${ROOT}/usr/bin/velmora-desktop)
    run(${CMAKE_COMMAND} -E env VELMORA_AUDIO=virtual
        ${ROOT}/usr/bin/velmora-desktop --screenshot ${WORK_DIR}/window.png ${WORK_DIR}/demo)
    file(SIZE ${WORK_DIR}/window.png size)
    if(size LESS 10000)
        message(FATAL_ERROR "the installed velmora-desktop drew ${size} bytes")
    endif()
endif()
