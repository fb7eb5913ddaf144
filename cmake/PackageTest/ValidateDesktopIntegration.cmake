# Validates the desktop entry (desktop-file-validate) and the AppStream metadata (appstreamcli, strictly:
# a warning fails too, and without the network) as software centres and menus read them.

include(${CMAKE_CURRENT_LIST_DIR}/Run.cmake)

run(desktop-file-validate ${DESKTOP_ENTRY})
run(appstreamcli validate --no-net --strict ${METAINFO})
