# The Debian packages, which `cpack --preset deb` builds from a built tree:
#   velmora          the command with its manual page and its bash and zsh completions
#   velmora-desktop  the editor with its manual page, desktop entry, icon and AppStream metadata
#   velmora-dev      the static libraries, their headers and the CMake package
# Every install rule names the component of its package: cli, desktop or development.

include(GNUInstallDirs)

set(VELMORA_APPSTREAM_ID org.velmora.Velmora)
set(VELMORA_PACKAGE_MAINTAINER "Velmora developers <velmora@users.invalid>" CACHE STRING
    "The Maintainer field of the Debian packages: a name and an address")
# The release's date, from SOURCE_DATE_EPOCH when it is set (a reproducible build), else today's.
string(TIMESTAMP VELMORA_RELEASE_DATE "%Y-%m-%d" UTC)
string(TIMESTAMP VELMORA_RELEASE_TIME "%a, %d %b %Y %H:%M:%S +0000" UTC)

set(packaging_source_dir ${PROJECT_SOURCE_DIR}/packaging)
set(packaging_dir ${PROJECT_BINARY_DIR}/packaging)
set(write_output ${CMAKE_CURRENT_LIST_DIR}/WriteOutput.cmake)

# velmora's manual page and completions, written by the program just built from the parser that prints its
# --help, so that they never say something else.
set(velmora_reference
    ${packaging_dir}/man/velmora.1.gz ${packaging_dir}/bash/velmora ${packaging_dir}/zsh/_velmora)
add_custom_command(OUTPUT ${velmora_reference}
    COMMAND ${CMAKE_COMMAND} -DOUTPUT=${packaging_dir}/man/velmora.1 -DGZIP=ON -P ${write_output}
        $<TARGET_FILE:velmora> --reference man
    COMMAND ${CMAKE_COMMAND} -DOUTPUT=${packaging_dir}/bash/velmora -P ${write_output}
        $<TARGET_FILE:velmora> --reference bash
    COMMAND ${CMAKE_COMMAND} -DOUTPUT=${packaging_dir}/zsh/_velmora -P ${write_output}
        $<TARGET_FILE:velmora> --reference zsh
    DEPENDS velmora ${write_output}
    COMMENT "Writing velmora's manual page and shell completions"
    VERBATIM)
add_custom_target(velmora-reference ALL DEPENDS ${velmora_reference})
file(MAKE_DIRECTORY ${packaging_dir}/man ${packaging_dir}/bash ${packaging_dir}/zsh)

install(FILES ${packaging_dir}/man/velmora.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT cli)
set(velmora_manual_pages velmora.1.gz)
install(FILES ${packaging_dir}/bash/velmora
    DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions COMPONENT cli)
install(FILES ${packaging_dir}/zsh/_velmora
    DESTINATION ${CMAKE_INSTALL_DATADIR}/zsh/vendor-completions COMPONENT cli)

set(velmora_components cli development)
set(CPACK_DEBIAN_CLI_PACKAGE_NAME velmora)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME velmora-dev)

if(TARGET velmora-desktop)
    # The editor's options are Qt's command-line parser's; help2man reads them from its --help and
    # --version, on the offscreen platform, as the build has no display.
    find_program(VELMORA_HELP2MAN help2man REQUIRED)
    add_custom_command(OUTPUT ${packaging_dir}/man/velmora-desktop.1.gz
        COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
            ${CMAKE_COMMAND} -DOUTPUT=${packaging_dir}/man/velmora-desktop.1 -DGZIP=ON -P ${write_output}
            ${VELMORA_HELP2MAN} --no-info --section=1 --name=${PROJECT_DESCRIPTION}
                --include=${packaging_source_dir}/velmora-desktop.h2m $<TARGET_FILE:velmora-desktop>
        DEPENDS velmora-desktop ${write_output} ${packaging_source_dir}/velmora-desktop.h2m
        COMMENT "Writing velmora-desktop's manual page"
        VERBATIM)
    add_custom_target(velmora-desktop-reference ALL DEPENDS ${packaging_dir}/man/velmora-desktop.1.gz)
    install(FILES ${packaging_dir}/man/velmora-desktop.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT desktop)
    list(APPEND velmora_manual_pages velmora-desktop.1.gz)

    configure_file(${packaging_source_dir}/metainfo.xml.in
        ${packaging_dir}/${VELMORA_APPSTREAM_ID}.metainfo.xml @ONLY)
    install(FILES ${packaging_dir}/${VELMORA_APPSTREAM_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT desktop)

    list(APPEND velmora_components desktop)
    set(CPACK_DEBIAN_DESKTOP_PACKAGE_NAME velmora-desktop)
endif()

# Each package carries the copyright and, as a native package, the changelog (gzip -9n, as for the pages).
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${VELMORA_PACKAGE_MAINTAINER})
configure_file(${packaging_source_dir}/changelog.in ${packaging_dir}/changelog @ONLY)
execute_process(COMMAND gzip -9nc ${packaging_dir}/changelog OUTPUT_FILE ${packaging_dir}/changelog.gz
    COMMAND_ERROR_IS_FATAL ANY)
foreach(component IN LISTS velmora_components)
    string(TOUPPER ${component} upper)
    install(FILES ${packaging_source_dir}/copyright ${packaging_dir}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${CPACK_DEBIAN_${upper}_PACKAGE_NAME} COMPONENT ${component})
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velmora)
set(CPACK_PACKAGE_VENDOR "the Velmora developers")
set(CPACK_PACKAGE_CONTACT ${VELMORA_PACKAGE_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL ${velmora_components})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
# The CMake package looks for ALSA, OpenSSL's libcrypto (the save history's digests), nlohmann-json and,
# through pkg-config, libsoxr (the resampling).
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS
    "libasound2-dev, libssl-dev, nlohmann-json3-dev, libsoxr-dev, pkg-config")
# A synopsis, then lines of at most 80 characters.
set(CPACK_DEBIAN_CLI_DESCRIPTION "${PROJECT_DESCRIPTION}, for the terminal
velmora edits the user sample memory that a hardware music workstation keeps
as two files in one folder, META.IMG and SAMPLE.IMG: it lists, shows and sets
the samples, multisamples and key zones, adds samples from WAVE files, exports
and plays them, imports from another pair and checks the key map. Each command
is one process for scripts; velmora shell works on one pair line by line.
Each save keeps the pair it replaces, so velmora undo-save takes it back.")
set(CPACK_DEBIAN_DESKTOP_DESCRIPTION "${PROJECT_DESCRIPTION}, in a window
velmora-desktop is the Qt editor for the user sample memory that a hardware
music workstation keeps as two files in one folder, META.IMG and SAMPLE.IMG:
its samples, multisamples and key zones, with waveforms, playback and the
emphasis filter's response.")
set(CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION "${PROJECT_DESCRIPTION}, development files
The static libraries under the velmora command and editor, their headers and
the CMake package Velmora, for programs that read and write META.IMG and
SAMPLE.IMG themselves.")
include(CPack)

if(NOT VELMORA_BUILD_TESTS)
    return()
endif()

# The desktop entry and the AppStream metadata as the desktop's tools read them.
if(TARGET velmora-desktop)
    add_test(NAME Velmora.Desktop.Integration
        COMMAND ${CMAKE_COMMAND}
            -DDESKTOP_ENTRY=${PROJECT_SOURCE_DIR}/Desktop/Applications/Velmora/Velmora.Desktop/velmora-desktop.desktop
            -DMETAINFO=${packaging_dir}/${VELMORA_APPSTREAM_ID}.metainfo.xml
            -P ${CMAKE_CURRENT_LIST_DIR}/PackageTest/ValidateDesktopIntegration.cmake)
    set_tests_properties(Velmora.Desktop.Integration PROPERTIES LABELS package)
endif()

# The packages themselves, built from this tree by cpack and unpacked into a scratch root. A sanitizer's
# tree is left out: its programs are no one's to install.
if(CMAKE_CXX_FLAGS MATCHES "-fsanitize")
    return()
endif()
set(debian_dir ${PROJECT_BINARY_DIR}/debian-test)
list(LENGTH velmora_components package_count)
add_test(NAME Velmora.Debian.Build
    COMMAND ${CMAKE_COMMAND} -DBINARY_DIR=${PROJECT_BINARY_DIR} -DWORK_DIR=${debian_dir}
        -DCPACK_COMMAND=${CMAKE_CPACK_COMMAND} -DVERSION=${PROJECT_VERSION} -DEXPECTED_COUNT=${package_count}
        -P ${CMAKE_CURRENT_LIST_DIR}/PackageTest/BuildDebianPackages.cmake)
set_tests_properties(Velmora.Debian.Build PROPERTIES FIXTURES_SETUP debian-packages)

add_test(NAME Velmora.Debian.Lintian
    COMMAND sh -c "lintian --fail-on error \"$0\"/*.deb" ${debian_dir}/packages)
add_test(NAME Velmora.Debian.Programs
    COMMAND ${CMAKE_COMMAND} -DROOT=${debian_dir}/unpacked -DWORK_DIR=${debian_dir}/programs
        -DVERSION=${PROJECT_VERSION} -P ${CMAKE_CURRENT_LIST_DIR}/PackageTest/RunInstalledPrograms.cmake)
add_test(NAME Velmora.Debian.Consumer
    COMMAND ${CMAKE_COMMAND}
        -DPREFIX=${debian_dir}/unpacked/usr
        -DSOURCE_DIR=${CMAKE_CURRENT_LIST_DIR}/PackageTest
        -DWORK_DIR=${debian_dir}/consumer
        -DGENERATOR=${CMAKE_GENERATOR}
        -DCXX_COMPILER=${CMAKE_CXX_COMPILER}
        "-DCXX_FLAGS=${CMAKE_CXX_FLAGS}"
        -P ${CMAKE_CURRENT_LIST_DIR}/PackageTest/RunPackageTest.cmake)
list(LENGTH velmora_manual_pages page_count)
add_test(NAME Velmora.Debian.ManualPages
    COMMAND ${CMAKE_COMMAND} -DROOT=${debian_dir}/unpacked -DEXPECTED_COUNT=${page_count}
        -P ${CMAKE_CURRENT_LIST_DIR}/PackageTest/CheckManualPages.cmake)
add_test(NAME Velmora.Debian.BashCompletion
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/PackageTest/bash-completion-test.sh
        ${debian_dir}/unpacked/usr/share/bash-completion/completions/velmora ${debian_dir}/bash-completion)
add_test(NAME Velmora.Debian.ZshCompletion
    COMMAND zsh ${CMAKE_CURRENT_LIST_DIR}/PackageTest/zsh-completion-test.zsh
        ${debian_dir}/unpacked/usr/share/zsh/vendor-completions ${debian_dir}/zsh-completion)
set_tests_properties(Velmora.Debian.Lintian Velmora.Debian.Programs Velmora.Debian.Consumer
    Velmora.Debian.ManualPages Velmora.Debian.BashCompletion Velmora.Debian.ZshCompletion
    PROPERTIES FIXTURES_REQUIRED debian-packages)
set_tests_properties(Velmora.Debian.Build Velmora.Debian.Lintian Velmora.Debian.Programs
    Velmora.Debian.Consumer Velmora.Debian.ManualPages Velmora.Debian.BashCompletion
    Velmora.Debian.ZshCompletion PROPERTIES LABELS package)
