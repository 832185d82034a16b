/*
 * Clears the id range 28200-28399 out of seven tables and then replays the demo SQL file through
 * the caller's `exec`, so a test starts from the same returns whatever ran before it.
 */
#pragma once
// Puts the returns awaiting review (ids 28200-28399) back as their demo file writes
// them; `exec` runs one statement on the test's session.
#include <functional>
#include <sstream>
#include <string>

#include "support/demo_file.h"
#include "support/test_paths.h"

namespace qvtest {

inline void RestoreReviewDemoRows(const std::function<void(const std::string&)>& exec) {
  // Goods, log and note rows are matched by the return they belong to as well as by their own
  // RecID, so rows a test added under ids outside the range go too.
  for (const char* d : {"DELETE FROM g_sellback_goodslist WHERE RecID BETWEEN 28200 AND 28399 OR SellbackID BETWEEN 28200 AND 28399",
                        "DELETE FROM g_sellback_goodslist_out WHERE RecID BETWEEN 28200 AND 28399 OR SellbackID BETWEEN 28200 AND 28399",
                        "DELETE FROM g_sellback_log WHERE RecID BETWEEN 28200 AND 28399 OR SellbackID BETWEEN 28200 AND 28399",
                        "DELETE FROM g_sellback_list WHERE SellbackID BETWEEN 28200 AND 28399",
                        "DELETE FROM g_note_list WHERE RecID BETWEEN 28200 AND 28399 OR (NoteType=3 AND TargetID BETWEEN 28200 AND 28399)",
                        "DELETE FROM g_sms_send WHERE RecID BETWEEN 28200 AND 28399",
                        "DELETE FROM g_cfg_sys WHERE RecID BETWEEN 28200 AND 28399"})
    exec(d);
  for (const std::string& statement : DemoFileStatements("702-aftersales-return-review.sql")) exec(statement);
}

}  // namespace qvtest
