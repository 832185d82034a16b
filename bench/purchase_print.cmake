# The alarm page runs on its own private MariaDB served through the in-process
# developer's server of the test support.
if(TARGET qv_test_support)
  target_link_libraries(bench_purchase_print PRIVATE qv_test_support)
else()
  set_target_properties(bench_purchase_print PROPERTIES EXCLUDE_FROM_ALL TRUE)
endif()
