# The batch run starts its own private MariaDB (the procedure lives there) and serves
# it through the in-process developer's server; the import talks to the dti test peer.
if(TARGET qv_test_support)
  target_link_libraries(bench_goods_process PRIVATE qv_test_support)
else()
  set_target_properties(bench_goods_process PROPERTIES EXCLUDE_FROM_ALL TRUE)
endif()
