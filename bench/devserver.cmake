# The benchmark starts its own private MariaDB and the built qv-devserver.
if(TARGET qv_test_support AND TARGET qv-devserver)
  target_link_libraries(bench_devserver PRIVATE qv_test_support)
  add_dependencies(bench_devserver qv-devserver)
else()
  set_target_properties(bench_devserver PROPERTIES EXCLUDE_FROM_ALL TRUE)
endif()
