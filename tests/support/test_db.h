#pragma once
// The database cases' private MariaDB servers. The schema and demo data are loaded
// once into a template (the CTest fixture does it, or the first process that needs
// it when a test program runs on its own); each test process then takes a slot of
// its own, a server on a copy of the template, so processes run side by side and
// never meet in one database. A slot outlives its process and is taken by the next
// one; the fixture's cleanup stops them all. A process with QV_TEST_DB_FRESH set (the
// real-window programs) takes a fresh copy, and the next taker of its slot does too.
#include <string>

#include "support/dti_mariadb_executor.h"

namespace qvtest {

// Folder of this process's server (taken and started on the first call).
const std::string& TestDbFolder();
// Its main database "quorv" (schema and demo data), or the scratch database "qvtest".
MariadbTarget TestDb(const std::string& database = "quorv");

// A slot held until destroyed: TestDbFolder() keeps one for the process; the check of
// the pool itself takes more.
class TestDbSlot {
 public:
  // Takes the first free slot of the pool in `pool` (the tests' own by default),
  // loading the template first when there is none; throws when no server starts.
  explicit TestDbSlot(const std::string& pool = DefaultPool());
  ~TestDbSlot();
  TestDbSlot(const TestDbSlot&) = delete;
  TestDbSlot& operator=(const TestDbSlot&) = delete;

  const std::string& folder() const { return folder_; }
  int index() const { return index_; }

  static const std::string& DefaultPool();

 private:
  int lockFd_ = -1;
  int index_ = -1;
  std::string folder_;
};

}  // namespace qvtest
