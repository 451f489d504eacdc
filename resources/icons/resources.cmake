# The pictures of the review list's rows: a badge per file type, the
# missing-item picture and the folder picture.
qt_add_resources(tessary_window "item_icons"
    PREFIX "/icons"
    BASE ${CMAKE_CURRENT_LIST_DIR}
    FILES
        ${CMAKE_CURRENT_LIST_DIR}/png.svg ${CMAKE_CURRENT_LIST_DIR}/jpg.svg
        ${CMAKE_CURRENT_LIST_DIR}/bmp.svg ${CMAKE_CURRENT_LIST_DIR}/webp.svg
        ${CMAKE_CURRENT_LIST_DIR}/tga.svg ${CMAKE_CURRENT_LIST_DIR}/gif.svg
        ${CMAKE_CURRENT_LIST_DIR}/avi.svg ${CMAKE_CURRENT_LIST_DIR}/mkv.svg
        ${CMAKE_CURRENT_LIST_DIR}/mov.svg ${CMAKE_CURRENT_LIST_DIR}/mpg.svg
        ${CMAKE_CURRENT_LIST_DIR}/mp4.svg ${CMAKE_CURRENT_LIST_DIR}/wmv.svg
        ${CMAKE_CURRENT_LIST_DIR}/webm.svg ${CMAKE_CURRENT_LIST_DIR}/flv.svg
        ${CMAKE_CURRENT_LIST_DIR}/ts.svg ${CMAKE_CURRENT_LIST_DIR}/gp3.svg
        ${CMAKE_CURRENT_LIST_DIR}/mp3.svg ${CMAKE_CURRENT_LIST_DIR}/wav.svg
        ${CMAKE_CURRENT_LIST_DIR}/ac3.svg ${CMAKE_CURRENT_LIST_DIR}/ogg.svg
        ${CMAKE_CURRENT_LIST_DIR}/wma.svg
        ${CMAKE_CURRENT_LIST_DIR}/html.svg ${CMAKE_CURRENT_LIST_DIR}/htm.svg
        ${CMAKE_CURRENT_LIST_DIR}/txt.svg ${CMAKE_CURRENT_LIST_DIR}/cube.svg
        ${CMAKE_CURRENT_LIST_DIR}/lua.svg ${CMAKE_CURRENT_LIST_DIR}/py.svg
        ${CMAKE_CURRENT_LIST_DIR}/shader.svg ${CMAKE_CURRENT_LIST_DIR}/effect.svg
        ${CMAKE_CURRENT_LIST_DIR}/hlsl.svg
        ${CMAKE_CURRENT_LIST_DIR}/status404.svg ${CMAKE_CURRENT_LIST_DIR}/statusdir.svg)
