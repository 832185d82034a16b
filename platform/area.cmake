# The display back-end (platform/display) shows windows through GTK 3 and WebKitGTK.
# Its toolkit half, every platform/display/gtk_*.cpp, is no part of the area: it is
# the display module (cmake/DisplayModule.cmake), loaded only when a display is used.
# Only the libraries and headers are taken: the packages' link flags carry
# --export-dynamic, which would let a loaded copy of the library call into the
# test programs' own copies of its functions.
find_package(PkgConfig REQUIRED)
pkg_check_modules(QV_WEBKIT REQUIRED webkit2gtk-4.1 gtk+-3.0)
file(GLOB QV_DISPLAY_TOOLKIT_SRCS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/display/gtk_*.cpp)
get_target_property(_qv_platform_srcs ${tgt} SOURCES)
list(REMOVE_ITEM _qv_platform_srcs ${QV_DISPLAY_TOOLKIT_SRCS})
set_property(TARGET ${tgt} PROPERTY SOURCES ${_qv_platform_srcs})
add_library(qv_display_toolkit OBJECT ${QV_DISPLAY_TOOLKIT_SRCS})
target_link_libraries(qv_display_toolkit PUBLIC qv_deps)
target_include_directories(qv_display_toolkit SYSTEM PUBLIC ${QV_WEBKIT_INCLUDE_DIRS})
target_link_libraries(qv_display_toolkit PUBLIC ${QV_WEBKIT_LINK_LIBRARIES})
set_target_properties(qv_display_toolkit PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
# Tray icons as StatusNotifierItems (platform/display/gtk_status_icon.cpp).
pkg_check_modules(QV_INDICATOR REQUIRED ayatana-appindicator3-0.1)
target_include_directories(qv_display_toolkit SYSTEM PUBLIC ${QV_INDICATOR_INCLUDE_DIRS})
target_link_libraries(qv_display_toolkit PUBLIC ${QV_INDICATOR_LINK_LIBRARIES})
# Printing: litehtml lays pages out, pango and cairo draw them into PDF, CUPS spools.
# litehtml's headers are reached as <litehtml/...>: its own include folder holds
# names such as url.h and document.h that must not shadow anything else.
find_library(LITEHTML_LIBRARY litehtml REQUIRED)
find_library(GUMBO_LIBRARY gumbo REQUIRED)
pkg_check_modules(QV_PRINT REQUIRED cairo-pdf pangocairo gdk-pixbuf-2.0)
find_path(CUPS_INCLUDE_DIR cups/cups.h REQUIRED)
find_library(CUPS_LIBRARY cups REQUIRED)
target_include_directories(qv_platform SYSTEM PUBLIC ${QV_PRINT_INCLUDE_DIRS} ${CUPS_INCLUDE_DIR})
# libcups itself is opened on first use (platform/ondemand/): only its headers here.
target_link_libraries(qv_platform PUBLIC ${LITEHTML_LIBRARY} ${GUMBO_LIBRARY} ${QV_PRINT_LINK_LIBRARIES} ${CMAKE_DL_LIBS})
# The forwarders define the libraries' own function names: no batch shares their headers' macros.
file(GLOB QV_ON_DEMAND_SRCS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/ondemand/*_on_demand.cpp)
set_source_files_properties(${QV_ON_DEMAND_SRCS} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
# The kernel's termios2 header clashes with glibc's <termios.h>: this unit shares no batch.
set_source_files_properties(${CMAKE_SOURCE_DIR}/platform/serial/serial_rate.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
