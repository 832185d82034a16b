# Extras of the db area (included by qv_add_area with `tgt` set).
include(${CMAKE_SOURCE_DIR}/db/support/signing_key.cmake)
qv_use_file_signing_key(${tgt})
include(${CMAKE_SOURCE_DIR}/db/catalog/catalog.cmake)
