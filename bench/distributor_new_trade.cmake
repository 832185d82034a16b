# The benchmark talks to the in-process dti test peer.
if(TARGET qv_test_support)
  target_link_libraries(bench_distributor_new_trade PRIVATE qv_test_support)
else()
  set_target_properties(bench_distributor_new_trade PROPERTIES EXCLUDE_FROM_ALL TRUE)
endif()
