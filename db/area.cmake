include(${CMAKE_SOURCE_DIR}/db/catalog/catalog.cmake)
