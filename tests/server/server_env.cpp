/*
 * Makes sure the private test database is up before the first test runs, and gives tests its
 * folder, fixed at build time by QV_TEST_DEVDB, and connection targets built from it.
 */
#include "server/server_env.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>

namespace qvtest {

namespace {

// Started here only when the fixture did not (the executable run by hand); then
// it is stopped here as well.
class TestDbEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    const std::string status = "bash " QV_SOURCE_DIR "/scripts/devdb.sh status " QV_TEST_DEVDB " >/dev/null";
    // Exit status 0 means a server already runs; started_ then stays false, so TearDown leaves it
    // running.
    if (std::system(status.c_str()) == 0) return;
    const std::string start =
        "bash " QV_SOURCE_DIR "/tests/server/devdb_fixture.sh start " QV_TEST_DEVDB " >/dev/null";
    if (std::system(start.c_str()) != 0) throw std::runtime_error("the test database does not start");
    started_ = true;
  }
  void TearDown() override {
    if (started_)
      (void)!std::system("bash " QV_SOURCE_DIR "/tests/server/devdb_fixture.sh stop " QV_TEST_DEVDB
                         " >/dev/null");
  }

 private:
  bool started_ = false;
};

// Registered during static initialisation, hence before RUN_ALL_TESTS; googletest takes ownership
// and deletes the object, so nothing here may.
[[maybe_unused]] ::testing::Environment* const g_env =
    ::testing::AddGlobalTestEnvironment(new TestDbEnvironment);

}  // namespace

const std::string& TestDbFolder() {
  static const std::string folder = QV_TEST_DEVDB;
  return folder;
}

MariadbTarget TestDb(const std::string& database) {
  return MariadbTarget::FromDevDb(TestDbFolder(), database);
}

}  // namespace qvtest
