# The benchmark starts the signed library the build puts beside the launcher.
if(TARGET qv_test_signed_library)
  add_dependencies(bench_launcher qv_test_signed_library quorvane)
  target_compile_definitions(bench_launcher PRIVATE QV_BENCH_SIGNED_LIBRARY="${CMAKE_BINARY_DIR}/launcher/libQuorvane.so")
  target_link_libraries(bench_launcher PRIVATE ${CMAKE_DL_LIBS})
else()
  set_target_properties(bench_launcher PROPERTIES EXCLUDE_FROM_ALL TRUE)
  target_compile_definitions(bench_launcher PRIVATE QV_BENCH_SIGNED_LIBRARY="")
endif()
