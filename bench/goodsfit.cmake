# The pack list page talks to the in-process dti test peer.
if(TARGET qv_test_support)
  target_link_libraries(bench_goodsfit PRIVATE qv_test_support)
else()
  set_target_properties(bench_goodsfit PROPERTIES EXCLUDE_FROM_ALL TRUE)
endif()
