# Extras of the services area (included by qv_add_area with `tgt` set).
# RE2: waybill patterns come from the database and must match in linear time.
find_path(RE2_INCLUDE_DIR re2/re2.h REQUIRED)
find_library(RE2_LIBRARY re2 REQUIRED)
target_include_directories(${tgt} SYSTEM PRIVATE ${RE2_INCLUDE_DIR})
target_link_libraries(${tgt} PUBLIC ${RE2_LIBRARY})
