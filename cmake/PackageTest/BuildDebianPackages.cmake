# Builds the Debian packages of the built tree in BINARY_DIR into WORK_DIR/packages and unpacks each into the
# scratch folder WORK_DIR/unpacked, as dpkg would install them, for the tests that use the installed files.

include(${CMAKE_CURRENT_LIST_DIR}/Run.cmake)

file(REMOVE_RECURSE ${WORK_DIR})
run(${CPACK_COMMAND} -G DEB --config ${BINARY_DIR}/CPackConfig.cmake -B ${WORK_DIR}/packages)
file(GLOB packages ${WORK_DIR}/packages/*.deb)
foreach(package IN LISTS packages)
    run(dpkg-deb -x ${package} ${WORK_DIR}/unpacked)
    execute_process(COMMAND dpkg-deb -f ${package} Version OUTPUT_VARIABLE version
        OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    if(NOT version STREQUAL VERSION)
        message(FATAL_ERROR "${package} has version ${version}, the project ${VERSION}")
    endif()
endforeach()
list(LENGTH packages count)
if(NOT count EQUAL EXPECTED_COUNT)
    message(FATAL_ERROR "${count} packages built, ${EXPECTED_COUNT} expected: ${packages}")
endif()
