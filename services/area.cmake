# Extras of the services area (included by qv_add_area with `tgt` set).
# RE2: waybill patterns come from the database and must match in linear time.
find_path(RE2_INCLUDE_DIR re2/re2.h REQUIRED)
find_library(RE2_LIBRARY re2 REQUIRED)
target_include_directories(${tgt} SYSTEM PRIVATE ${RE2_INCLUDE_DIR})
target_link_libraries(${tgt} PUBLIC ${RE2_LIBRARY})
# Exported lists are written as .xlsx workbooks; .xls workbooks are read with FreeXL,
# .xlsx sheets with expat.
find_path(XLSXWRITER_INCLUDE_DIR xlsxwriter.h REQUIRED)
find_library(XLSXWRITER_LIBRARY xlsxwriter REQUIRED)
target_include_directories(${tgt} SYSTEM PRIVATE ${XLSXWRITER_INCLUDE_DIR})
target_link_libraries(${tgt} PUBLIC ${XLSXWRITER_LIBRARY})
find_package(PkgConfig REQUIRED)
pkg_check_modules(FREEXL REQUIRED IMPORTED_TARGET freexl)
find_package(EXPAT REQUIRED)
target_link_libraries(${tgt} PUBLIC PkgConfig::FREEXL EXPAT::EXPAT)
# Goods pictures: decoding and JPEG through gdk-pixbuf, watermark text through
# pango on cairo, the "黑体" alias through fontconfig. Uploads use libcurl, which is
# opened on first use (platform/ondemand/): linking it here would make the product
# library need it wherever the toolchain does not drop unused libraries.
pkg_check_modules(QV_PICTURES REQUIRED IMPORTED_TARGET gdk-pixbuf-2.0 pangocairo fontconfig)
target_link_libraries(${tgt} PUBLIC PkgConfig::QV_PICTURES)
