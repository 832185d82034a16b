# The toolkit half of the display runs in this process: its objects are linked in.
target_link_libraries(bench_display PRIVATE qv_display_toolkit)
# The program's windows on a private database, and the lookups of web processes.
if(TARGET qv_test_support)
  target_link_libraries(bench_display PRIVATE qv_test_support)
else()
  set_target_properties(bench_display PROPERTIES EXCLUDE_FROM_ALL TRUE)
endif()
