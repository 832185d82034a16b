# The after-sales windows run on the server area's private MariaDB with the demo data
# (started by its fixture, or by the first case when the executable runs on its own).
target_sources(test_aftersales PRIVATE ${CMAKE_SOURCE_DIR}/tests/server/server_env.cpp)
target_compile_definitions(test_aftersales PRIVATE QV_TEST_DEVDB="${CMAKE_BINARY_DIR}/test-devdb")
set(QV_TEST_PROPERTIES FIXTURES_REQUIRED server_db RESOURCE_LOCK server_db)
