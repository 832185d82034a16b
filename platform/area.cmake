# The display back-end (platform/display) shows windows through GTK 3 and WebKitGTK.
# Only the libraries and headers are taken: the packages' link flags carry
# --export-dynamic, which would let a loaded copy of the library call into the
# test programs' own copies of its functions.
find_package(PkgConfig REQUIRED)
pkg_check_modules(QV_WEBKIT REQUIRED webkit2gtk-4.1 gtk+-3.0)
target_include_directories(qv_platform SYSTEM PUBLIC ${QV_WEBKIT_INCLUDE_DIRS})
target_link_libraries(qv_platform PUBLIC ${QV_WEBKIT_LINK_LIBRARIES})
