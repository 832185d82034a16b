# The benchmark talks to the in-process dti test peer.
if(TARGET qv_test_support)
  target_link_libraries(bench_money_due_marks PRIVATE qv_test_support)
else()
  set_target_properties(bench_money_due_marks PROPERTIES EXCLUDE_FROM_ALL TRUE)
endif()
