# Extras of the orders area (included by qv_add_area with `tgt` set).
# The weigh desk compiles on its own: its helpers share names with the quick desk's.
set_source_files_properties(${CMAKE_SOURCE_DIR}/orders/trade_send/trade_send_window.cpp
                            PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
