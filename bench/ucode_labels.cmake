# The benchmark's private MariaDB is served by the dti test peer of the test support.
if(TARGET qv_test_support)
  target_link_libraries(bench_ucode_labels PRIVATE qv_test_support)
else()
  set_target_properties(bench_ucode_labels PROPERTIES EXCLUDE_FROM_ALL TRUE)
endif()
