# Target helpers shared by every component, so that each component's CMakeLists.txt
# states only what is particular to it.

# The folder with the WAVE files made by other tools that the readers are tested on.
set(VELMORA_WAV_CORPUS_DIR "${PROJECT_SOURCE_DIR}/TestData/wav-corpus" CACHE PATH
    "Folder of WAVE files made by other tools, used by the tests")

function(velmora_set_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
    if(VELMORA_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()

# velmora_add_library(NAME [SOURCE_DIRS dir...] [INCLUDE_DIRS dir...] [PRIVATE_INCLUDE_DIRS dir...]
#                     [LINKS target...])
# A static library of every .cpp file in SOURCE_DIRS; an interface library when there are none.
# PRIVATE_INCLUDE_DIRS hold headers for the library's own sources (and its own tests) alone.
function(velmora_add_library name)
    cmake_parse_arguments(ARG "" "" "SOURCE_DIRS;INCLUDE_DIRS;PRIVATE_INCLUDE_DIRS;LINKS" ${ARGN})
    set(sources "")
    foreach(dir IN LISTS ARG_SOURCE_DIRS)
        file(GLOB found CONFIGURE_DEPENDS ${dir}/*.cpp)
        list(APPEND sources ${found})
    endforeach()
    if(sources)
        add_library(${name} STATIC ${sources})
        set(scope PUBLIC)
        velmora_set_warnings(${name})
    else()
        add_library(${name} INTERFACE)
        set(scope INTERFACE)
    endif()
    # The folders of the source tree hold only while building; an installed library's come from VelmoraPackage.
    list(TRANSFORM ARG_INCLUDE_DIRS PREPEND "$<BUILD_INTERFACE:")
    list(TRANSFORM ARG_INCLUDE_DIRS APPEND ">")
    target_include_directories(${name} ${scope} ${ARG_INCLUDE_DIRS})
    if(ARG_PRIVATE_INCLUDE_DIRS)
        target_include_directories(${name} PRIVATE ${ARG_PRIVATE_INCLUDE_DIRS})
    endif()
    target_link_libraries(${name} ${scope} ${ARG_LINKS})
endfunction()

# velmora_add_tests(NAME DIR dir [LINKS target...] [INCLUDE_DIRS dir...] [LABELS label...]
#                   [ONLY_CONFIGURATION configuration])
# One GoogleTest executable of every .cpp file in DIR, with the shared test support, registered with CTest.
# INCLUDE_DIRS: the private headers of the library under test that its tests reach.
# ONLY_CONFIGURATION: the executable is one CTest test that runs only when ctest is given
# `-C configuration`, for checks too long for every run.
function(velmora_add_tests name)
    if(NOT VELMORA_BUILD_TESTS)
        return()
    endif()
    cmake_parse_arguments(ARG "" "DIR;ONLY_CONFIGURATION" "LINKS;INCLUDE_DIRS;LABELS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp)
    if(NOT sources)
        return()
    endif()
    add_executable(${name} ${sources})
    velmora_set_warnings(${name})
    target_link_libraries(${name} PRIVATE ${ARG_LINKS} Velmora.TestSupport GTest::gtest GTest::gmock GTest::gtest_main)
    target_include_directories(${name} PRIVATE ${ARG_INCLUDE_DIRS})
    target_compile_definitions(${name} PRIVATE
        VELMORA_WAV_CORPUS_DIR="${VELMORA_WAV_CORPUS_DIR}"
        VELMORA_TEST_BINARY_DIR="${PROJECT_BINARY_DIR}")
    set(properties LABELS "${ARG_LABELS}")
    if(ARG_ONLY_CONFIGURATION)
        add_test(NAME ${name} COMMAND ${name} CONFIGURATIONS ${ARG_ONLY_CONFIGURATION})
        set_tests_properties(${name} PROPERTIES ${properties})
        return()
    endif()
    gtest_discover_tests(${name}
        DISCOVERY_MODE PRE_TEST
        WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
        PROPERTIES ${properties})
endfunction()
