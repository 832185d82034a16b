#pragma once
// The area's private MariaDB (started by the CTest fixture, or by the first
// test when the executable runs on its own) and connections to it.
#include <string>

#include "support/dti_mariadb_executor.h"

namespace qvtest {

// Folder of the running test server.
const std::string& TestDbFolder();
// Its main database "quorv" (schema and demo data), or the scratch database "qvtest".
MariadbTarget TestDb(const std::string& database = "quorv");

}  // namespace qvtest
