# The benchmark talks to the in-process dti test peer.
if(TARGET qv_test_support)
  target_link_libraries(bench_call_search PRIVATE qv_test_support)
else()
  set_target_properties(bench_call_search PROPERTIES EXCLUDE_FROM_ALL TRUE)
endif()
