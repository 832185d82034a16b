# The warehouse names come from the in-process dti test peer.
if(TARGET qv_test_support)
  target_link_libraries(bench_field_transform PRIVATE qv_test_support)
else()
  set_target_properties(bench_field_transform PROPERTIES EXCLUDE_FROM_ALL TRUE)
endif()
