# The benchmark talks to the in-process dti test peer.
if(TARGET qv_test_support)
  target_link_libraries(bench_distri_trade_query PRIVATE qv_test_support)
else()
  set_target_properties(bench_distri_trade_query PROPERTIES EXCLUDE_FROM_ALL TRUE)
endif()
