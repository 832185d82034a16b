# The purchase windows run on a private MariaDB with the demo data, a copy of their own
# (tests/support/test_db.h).
set(QV_TEST_PROPERTIES FIXTURES_REQUIRED server_db)
