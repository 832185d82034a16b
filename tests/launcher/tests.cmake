# Included from tests/CMakeLists.txt for test_launcher. The launcher is no area, so
# its core's objects are linked into the test executable here; the signature check and text
# conversion come with the areas.
target_sources(test_launcher PRIVATE $<TARGET_OBJECTS:qv_launcher_core>)

# Stand-ins for the library: one with the entry, one without.
foreach(variant entry noentry)
  set(lib qv_launcher_testlib_${variant})
  add_library(${lib} SHARED ${CMAKE_CURRENT_SOURCE_DIR}/launcher/testlib/entry_lib.cc)
  target_include_directories(${lib} PRIVATE ${CMAKE_SOURCE_DIR})
  # Without unique symbols dlclose really unloads, so a reload starts afresh.
  target_compile_options(${lib} PRIVATE -fno-gnu-unique)
  target_link_libraries(${lib} PRIVATE ${CMAKE_DL_LIBS})
  set_target_properties(${lib} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/launcher)
  add_dependencies(test_launcher ${lib})
endforeach()
target_compile_definitions(qv_launcher_testlib_noentry PRIVATE QV_TESTLIB_NO_ENTRY)
target_compile_definitions(test_launcher PRIVATE
  QV_LAUNCHER_TESTLIB="$<TARGET_FILE:qv_launcher_testlib_entry>"
  QV_LAUNCHER_TESTLIB_NOENTRY="$<TARGET_FILE:qv_launcher_testlib_noentry>"
  QV_LAUNCHER_EXE="$<TARGET_FILE:quorvane>")
add_dependencies(test_launcher quorvane)
if(TARGET qv_test_signed_library)
  add_dependencies(test_launcher qv_test_signed_library)
endif()

# The tests sign their libraries with a test-only key.
find_package(OpenSSL REQUIRED)
target_link_libraries(test_launcher PRIVATE OpenSSL::Crypto)
