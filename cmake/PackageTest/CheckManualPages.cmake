# Renders every manual page unpacked from the Debian packages in ROOT with man, which passes troff's
# warnings on (all of them: -ww); a warning or a page without its NAME section fails the test.

file(GLOB pages ${ROOT}/usr/share/man/man1/*.1.gz)
list(LENGTH pages count)
if(NOT count EQUAL EXPECTED_COUNT)
    message(FATAL_ERROR "${count} manual pages, ${EXPECTED_COUNT} expected: ${pages}")
endif()
foreach(page IN LISTS pages)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env MANROFFOPT=-ww MANWIDTH=80 man -l ${page}
        OUTPUT_VARIABLE text ERROR_VARIABLE warnings RESULT_VARIABLE result)
    if(NOT result EQUAL 0 OR NOT warnings STREQUAL "")
        message(FATAL_ERROR "man -l ${page} (${result}):\n${warnings}")
    endif()
    if(NOT text MATCHES "NAME")
        message(FATAL_ERROR "${page} has no NAME section:\n${text}")
    endif()
endforeach()
