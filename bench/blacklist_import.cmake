# The rows go to the in-process dti test peer.
if(TARGET qv_test_support)
  target_link_libraries(bench_blacklist_import PRIVATE qv_test_support)
else()
  set_target_properties(bench_blacklist_import PROPERTIES EXCLUDE_FROM_ALL TRUE)
endif()
