# Builds and runs the program in this folder against the installed package, with the compiler and flags of
# the tree (a sanitizer's included). The package is the one in PREFIX when it is given (the Debian packages'
# files), otherwise the built tree installed into WORK_DIR/prefix. Any failure fails the test.

include(${CMAKE_CURRENT_LIST_DIR}/Run.cmake)

file(REMOVE_RECURSE ${WORK_DIR})
if(NOT DEFINED PREFIX)
    set(PREFIX ${WORK_DIR}/prefix)
    run(${CMAKE_COMMAND} --install ${BINARY_DIR} --prefix ${PREFIX})
endif()
run(${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${WORK_DIR}/build -G ${GENERATOR}
    -DCMAKE_CXX_COMPILER=${CXX_COMPILER} "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}" -DCMAKE_PREFIX_PATH=${PREFIX})
run(${CMAKE_COMMAND} --build ${WORK_DIR}/build)
run(${WORK_DIR}/build/package-consumer)
if(NOT EXISTS ${PREFIX}/bin/velmora)
    message(FATAL_ERROR "the velmora program was not installed")
endif()
