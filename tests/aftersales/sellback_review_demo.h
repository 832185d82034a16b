#pragma once
// Puts the returns awaiting review (ids 28200-28399) back as their demo file writes
// them; `exec` runs one statement on the test's session.
#include <functional>
#include <sstream>
#include <string>

#include "support/test_paths.h"

namespace qvtest {

inline void RestoreReviewDemoRows(const std::function<void(const std::string&)>& exec) {
  for (const char* d : {"DELETE FROM g_sellback_goodslist WHERE RecID BETWEEN 28200 AND 28399 OR SellbackID BETWEEN 28200 AND 28399",
                        "DELETE FROM g_sellback_goodslist_out WHERE RecID BETWEEN 28200 AND 28399 OR SellbackID BETWEEN 28200 AND 28399",
                        "DELETE FROM g_sellback_log WHERE RecID BETWEEN 28200 AND 28399 OR SellbackID BETWEEN 28200 AND 28399",
                        "DELETE FROM g_sellback_list WHERE SellbackID BETWEEN 28200 AND 28399",
                        "DELETE FROM g_note_list WHERE RecID BETWEEN 28200 AND 28399 OR (NoteType=3 AND TargetID BETWEEN 28200 AND 28399)",
                        "DELETE FROM g_sms_send WHERE RecID BETWEEN 28200 AND 28399",
                        "DELETE FROM g_cfg_sys WHERE RecID BETWEEN 28200 AND 28399"})
    exec(d);
  std::istringstream in(ReadFileBytes(DataDir().parent_path().parent_path() / "server" / "demo" /
                                      "702-aftersales-return-review.sql"));
  std::string line, statement;
  while (std::getline(in, line)) {
    if (line.rfind("--", 0) == 0 || line.rfind("SET NAMES", 0) == 0 || line.rfind("USE ", 0) == 0) continue;
    statement += line + "\n";
    if (!line.empty() && line.back() == ';') {
      statement.resize(statement.size() - 2);
      exec(statement);
      statement.clear();
    }
  }
}

}  // namespace qvtest
