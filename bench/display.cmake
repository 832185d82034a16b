# The toolkit half of the display runs in this process: its objects are linked in.
target_link_libraries(bench_display PRIVATE qv_display_toolkit)
