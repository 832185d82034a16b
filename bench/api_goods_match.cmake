# The benchmark talks to the in-process dti test peer.
if(TARGET qv_test_support)
  target_link_libraries(bench_api_goods_match PRIVATE qv_test_support)
else()
  set_target_properties(bench_api_goods_match PROPERTIES EXCLUDE_FROM_ALL TRUE)
endif()
