# cmake -DOUTPUT=FILE [-DGZIP=ON] -P WriteOutput.cmake PROGRAM ARGUMENTS...
# Runs the program and writes what it prints to FILE; with GZIP to FILE.gz instead, compressed as Debian wants
# manual pages (gzip -9n: no name and no time in the header, so that the same input gives the same bytes).

# The command follows the script's name, which follows -P.
set(command "")
math(EXPR last "${CMAKE_ARGC} - 1")
foreach(index RANGE ${last})
    if(CMAKE_ARGV${index} STREQUAL "-P")
        math(EXPR first "${index} + 2")
    elseif(DEFINED first AND index GREATER_EQUAL first)
        list(APPEND command "${CMAKE_ARGV${index}}")
    endif()
endforeach()

execute_process(COMMAND ${command} OUTPUT_FILE ${OUTPUT} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    file(REMOVE ${OUTPUT})
    message(FATAL_ERROR "failed (${result}): ${command}")
endif()
if(GZIP)
    execute_process(COMMAND gzip -9nf ${OUTPUT} RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "gzip failed (${result}) on ${OUTPUT}")
    endif()
endif()
