#pragma once
// The statements of a demo file of the developer's server (server/demo/<name>), one
// each, as the fixtures replay them to put their demo rows back; the file's comment,
// "SET NAMES" and "USE" lines are left out.
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_paths.h"

namespace qvtest {

inline std::vector<std::string> DemoFileStatements(const std::string& name) {
  std::istringstream in(ReadFileBytes(DataDir().parent_path().parent_path() / "server" / "demo" / name));
  std::vector<std::string> out;
  std::string line, statement;
  while (std::getline(in, line)) {
    if (line.rfind("--", 0) == 0 || line.rfind("SET NAMES", 0) == 0 || line.rfind("USE ", 0) == 0) continue;
    statement += line + "\n";
    if (!line.empty() && line.back() == ';') {
      statement.resize(statement.size() - 2);  // the ';' and the line's end
      out.push_back(std::move(statement));
      statement.clear();
    }
  }
  return out;
}

}  // namespace qvtest
