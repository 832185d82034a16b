# The benchmark talks to the in-process dti test peer.
if(TARGET qv_test_support)
  target_link_libraries(bench_call_handle PRIVATE qv_test_support)
else()
  set_target_properties(bench_call_handle PROPERTIES EXCLUDE_FROM_ALL TRUE)
endif()
