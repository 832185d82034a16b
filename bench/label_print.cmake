# The benchmark prints on the recording label engine of the test support and marks on
# its own private MariaDB.
if(TARGET qv_test_support)
  target_link_libraries(bench_label_print PRIVATE qv_test_support)
else()
  set_target_properties(bench_label_print PROPERTIES EXCLUDE_FROM_ALL TRUE)
endif()
