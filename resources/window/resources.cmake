# The window's own pictures and its dark look.
qt_add_resources(tessary_window "window_pictures"
    PREFIX "/window"
    BASE ${CMAKE_CURRENT_LIST_DIR}
    FILES
        ${CMAKE_CURRENT_LIST_DIR}/audio.svg
        ${CMAKE_CURRENT_LIST_DIR}/check.svg
        ${CMAKE_CURRENT_LIST_DIR}/coffee.svg
        ${CMAKE_CURRENT_LIST_DIR}/dark.qss
        ${CMAKE_CURRENT_LIST_DIR}/logo.svg
        ${CMAKE_CURRENT_LIST_DIR}/migrate_background.svg)
