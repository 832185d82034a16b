# The sales reports run on a private MariaDB with the demo data (tests/support/test_db.h).
set(QV_TEST_PROPERTIES FIXTURES_REQUIRED server_db)
