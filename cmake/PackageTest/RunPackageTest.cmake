# Installs the built tree into WORK_DIR/prefix, then configures, builds and runs the program in this folder
# against the installed package, with the compiler and flags of the tree (a sanitizer's included). Any
# failure fails the test.

function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "failed (${result}): ${ARGN}")
    endif()
endfunction()

file(REMOVE_RECURSE ${WORK_DIR})
run(${CMAKE_COMMAND} --install ${BINARY_DIR} --prefix ${WORK_DIR}/prefix)
run(${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${WORK_DIR}/build -G ${GENERATOR}
    -DCMAKE_CXX_COMPILER=${CXX_COMPILER} "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}" -DCMAKE_PREFIX_PATH=${WORK_DIR}/prefix)
run(${CMAKE_COMMAND} --build ${WORK_DIR}/build)
run(${CMAKE_COMMAND} -E env VELMORA_AUDIO=virtual ${WORK_DIR}/build/package-consumer)
if(NOT EXISTS ${WORK_DIR}/prefix/bin/velmora)
    message(FATAL_ERROR "the velmora program was not installed")
endif()
