# One private MariaDB for the whole area: started before its tests with the
# schema and the demo data loaded once, stopped by its pid afterwards.
set(QV_TEST_DEVDB ${CMAKE_BINARY_DIR}/test-devdb)
target_compile_definitions(test_server PRIVATE QV_TEST_DEVDB="${QV_TEST_DEVDB}")
add_test(NAME server_db_start COMMAND bash ${CMAKE_SOURCE_DIR}/tests/server/devdb_fixture.sh ${QV_TEST_DEVDB})
add_test(NAME server_db_stop COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/devdb.sh stop ${QV_TEST_DEVDB})
set_tests_properties(server_db_start PROPERTIES FIXTURES_SETUP server_db TIMEOUT 300)
set_tests_properties(server_db_stop PROPERTIES FIXTURES_CLEANUP server_db TIMEOUT 120)
cmake_language(DEFER CALL set_tests_properties server PROPERTIES FIXTURES_REQUIRED server_db)
