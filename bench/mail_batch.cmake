# The benchmark talks to the in-process dti test peer and the loopback SMTP peer.
if(TARGET qv_test_support)
  target_link_libraries(bench_mail_batch PRIVATE qv_test_support)
else()
  set_target_properties(bench_mail_batch PROPERTIES EXCLUDE_FROM_ALL TRUE)
endif()
