#pragma once
// A SOCI backend that records the text of every executed statement instead of
// talking to a server. Statements return no rows; a text listed in failOn raises
// soci_error when executed (after being recorded).
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace soci {
class session;
}

namespace qvtest {

struct StatementLog {
  std::vector<std::string> executed;
  std::set<std::string> failOn;
};

// A session opened on the recording backend, writing into log (which must outlive it).
std::unique_ptr<soci::session> OpenRecordingSession(StatementLog& log);

}  // namespace qvtest
