# The database cases' private MariaDB servers (tests/support/test_db.h): the fixture
# loads the template once before them, each test process runs on a copy of its own,
# and the cleanup stops them all and removes the folder.
add_test(NAME server_db_start COMMAND bash ${CMAKE_SOURCE_DIR}/tests/server/devdb_fixture.sh start ${QV_TEST_DB_POOL})
add_test(NAME server_db_stop COMMAND bash ${CMAKE_SOURCE_DIR}/tests/server/devdb_fixture.sh stop ${QV_TEST_DB_POOL})
set_tests_properties(server_db_start PROPERTIES FIXTURES_SETUP server_db TIMEOUT 300)
set_tests_properties(server_db_stop PROPERTIES FIXTURES_CLEANUP server_db TIMEOUT 120)
set(QV_TEST_PROPERTIES FIXTURES_REQUIRED server_db)
# The program's own test starts the built qv-devserver.
add_dependencies(test_server qv-devserver)
# The fault cases stop their database process and time the client's reconnect: one
# entry of their own, run alone, so no parallel load stretches those timings.
set(QV_TEST_FILTER "-ServerFaults*.*")
add_test(NAME server_faults COMMAND test_server --gtest_filter=ServerFaults*.* --gtest_brief=1)
set_tests_properties(server_faults PROPERTIES FIXTURES_REQUIRED server_db RUN_SERIAL TRUE
  TIMEOUT 600 ENVIRONMENT "QV_DISPLAY=headless")
# The server folder's layout: every object created once, in the folder of its kind, and
# the demo files' id ranges apart; the check itself is tried on fixtures it must refuse.
add_test(NAME server.ServerLayout.EveryObjectOnceAndDemoIdsApart
  COMMAND python3 ${CMAKE_SOURCE_DIR}/tests/server/server_layout_check.py ${CMAKE_SOURCE_DIR}/server)
add_test(NAME server.ServerLayout.RefusesTheFixtures
  COMMAND python3 ${CMAKE_SOURCE_DIR}/tests/server/server_layout_check.py --self-test)
set_tests_properties(server.ServerLayout.EveryObjectOnceAndDemoIdsApart server.ServerLayout.RefusesTheFixtures
  PROPERTIES TIMEOUT 60)
