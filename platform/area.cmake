# The display back-end (platform/display) shows windows through GTK 3 and WebKitGTK.
find_package(PkgConfig REQUIRED)
pkg_check_modules(QV_WEBKIT REQUIRED IMPORTED_TARGET webkit2gtk-4.1 gtk+-3.0)
target_link_libraries(qv_platform PUBLIC PkgConfig::QV_WEBKIT)
