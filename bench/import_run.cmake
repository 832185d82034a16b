# The rows go to the in-process dti test peer.
if(TARGET qv_test_support)
  target_link_libraries(bench_import_run PRIVATE qv_test_support)
else()
  set_target_properties(bench_import_run PROPERTIES EXCLUDE_FROM_ALL TRUE)
endif()
