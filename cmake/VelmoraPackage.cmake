# Installs the velmora program (its own CMakeLists.txt says so) and the libraries with their headers as a
# CMake package, so that another project builds on them with find_package(Velmora):
#   find_package(Velmora REQUIRED)
#   target_link_libraries(editor PRIVATE Velmora::Velmora.Core)

include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(VELMORA_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Velmora)
set(velmora_libraries
    Orbilex.Core Orbilex.Audio Orbilex.Mathematics Orbilex.Multimedia Tarvenel Velmora.Core)

foreach(library IN LISTS velmora_libraries)
    target_include_directories(${library} INTERFACE $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
endforeach()
# Velmora.Core's headers sit beside its sources and are included by their folder ("DataModels/…").
target_include_directories(Velmora.Core INTERFACE
    $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/Velmora.Core>)

install(TARGETS ${velmora_libraries} EXPORT VelmoraTargets
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/Shared/Libraries/include/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}
    COMPONENT development)
foreach(folder DataModels ViewModels Tools History)
    install(DIRECTORY ${PROJECT_SOURCE_DIR}/Desktop/Applications/Velmora/Velmora.Core/${folder}
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/Velmora.Core COMPONENT development
        FILES_MATCHING PATTERN "*.h"
        PATTERN "Tests" EXCLUDE)
endforeach()

install(EXPORT VelmoraTargets NAMESPACE Velmora:: DESTINATION ${VELMORA_PACKAGE_DIR} COMPONENT development)
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/VelmoraConfig.cmake.in
    ${PROJECT_BINARY_DIR}/VelmoraConfig.cmake INSTALL_DESTINATION ${VELMORA_PACKAGE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/VelmoraConfigVersion.cmake
    VERSION ${PROJECT_VERSION} COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/VelmoraConfig.cmake ${PROJECT_BINARY_DIR}/VelmoraConfigVersion.cmake
    DESTINATION ${VELMORA_PACKAGE_DIR} COMPONENT development)

# Installs into a folder of the build tree and builds a small program against the package there.
if(VELMORA_BUILD_TESTS)
    add_test(NAME Velmora.Package
        COMMAND ${CMAKE_COMMAND}
            -DBINARY_DIR=${PROJECT_BINARY_DIR}
            -DSOURCE_DIR=${CMAKE_CURRENT_LIST_DIR}/PackageTest
            -DWORK_DIR=${PROJECT_BINARY_DIR}/package-test
            -DGENERATOR=${CMAKE_GENERATOR}
            -DCXX_COMPILER=${CMAKE_CXX_COMPILER}
            "-DCXX_FLAGS=${CMAKE_CXX_FLAGS}"
            -P ${CMAKE_CURRENT_LIST_DIR}/PackageTest/RunPackageTest.cmake)
    set_tests_properties(Velmora.Package PROPERTIES LABELS package TIMEOUT 300)
endif()
