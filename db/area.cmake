# Extras of the db area (included by qv_add_area with `tgt` set).
include(${CMAKE_SOURCE_DIR}/db/support/signing_key.cmake)
qv_use_file_signing_key(${tgt})
include(${CMAKE_SOURCE_DIR}/db/catalog/catalog.cmake)
# The compressor's hot loops gain from unrolling and vectorising beyond -O2.
set_source_files_properties(${CMAKE_SOURCE_DIR}/db/support/deflate.cpp PROPERTIES COMPILE_OPTIONS -O3)
