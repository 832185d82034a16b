# The benchmark starts its own private MariaDB and serves it through the in-process
# developer's server of the test support.
if(TARGET qv_test_support)
  target_link_libraries(bench_line_editors_open PRIVATE qv_test_support)
else()
  set_target_properties(bench_line_editors_open PROPERTIES EXCLUDE_FROM_ALL TRUE)
endif()
