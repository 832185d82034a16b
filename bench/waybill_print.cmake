# The window's run is served by a dti test peer of the test support.
if(TARGET qv_test_support)
  target_link_libraries(bench_waybill_print PRIVATE qv_test_support)
else()
  set_target_properties(bench_waybill_print PROPERTIES EXCLUDE_FROM_ALL TRUE)
endif()
