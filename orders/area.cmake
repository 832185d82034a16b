# Extras of the orders area (included by qv_add_area with `tgt` set).
# The quick desk compiles on its own: with it in a batch, trade_print_rows.h and
# trade_info_shared.h (two RowCell of one signature) meet in one unity source.
# The weigh desk's helpers share names with the quick desk's.
set_source_files_properties(${CMAKE_SOURCE_DIR}/orders/trade_fast/trade_fast_window.cpp
                            ${CMAKE_SOURCE_DIR}/orders/trade_send/trade_send_window.cpp
                            PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
