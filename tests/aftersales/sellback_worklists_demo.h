/*
 * Clears a fixed block of demo ids out of the tables that use it, then replays the SQL demo file
 * that fills the block, so a test starts from the same rows however the last one ended. The two
 * restore functions differ in id range, tables and file; both hand each statement to the caller's
 * exec and keep no state, so they can run before a test and again after it.
 */
#pragma once
// Puts the return worklists' demo rows (ids 28600-28799) back as their file writes them;
// `exec` runs one statement on the test's session.
#include <functional>
#include <sstream>
#include <string>

#include "support/demo_file.h"
#include "support/test_paths.h"

namespace qvtest {

// Runs the statements of a demo file under server/demo/ one by one.
inline void RunDemoFile(const std::function<void(const std::string&)>& exec, const char* name) {
  for (const std::string& statement : DemoFileStatements(name)) exec(statement);
}

inline void RestoreWorklistDemoRows(const std::function<void(const std::string&)>& exec) {
  // Goods, log and stock-in detail rows are matched by their own RecID or by their parent's id: a
  // log row written during a test may get a RecID outside 28600-28799 while its SellbackID, say
  // 28605, stays inside.
  for (const char* d :
       {"DELETE FROM g_sellback_goodslist WHERE RecID BETWEEN 28600 AND 28799 OR SellbackID BETWEEN 28600 AND 28799",
        "DELETE FROM g_sellback_log WHERE RecID BETWEEN 28600 AND 28799 OR SellbackID BETWEEN 28600 AND 28799",
        "DELETE FROM g_sellback_list WHERE SellbackID BETWEEN 28600 AND 28799",
        "DELETE FROM g_trade_goodslist WHERE RecID BETWEEN 28600 AND 28799",
        "DELETE FROM g_trade_tradelist WHERE TradeID BETWEEN 28600 AND 28799",
        "DELETE FROM g_note_list WHERE NoteType=3 AND TargetID BETWEEN 28600 AND 28799",
        "DELETE FROM g_stock_stockindetail WHERE RecID BETWEEN 28600 AND 28799 OR StockinID BETWEEN 28600 AND 28799",
        "DELETE FROM g_stock_stockin WHERE StockinID BETWEEN 28600 AND 28799",
        "DELETE FROM g_customer_customerlist WHERE CustomerID BETWEEN 28600 AND 28799",
        "DELETE FROM g_sms_send WHERE RecID BETWEEN 28600 AND 28799"})
    exec(d);
  // Comes after the deletes, so rows a test changed are replaced by the file's own.
  RunDemoFile(exec, "726-aftersales-return-worklists.sql");
}

}  // namespace qvtest

namespace qvtest {

// The received returns awaiting their stock-in review (ids 29100-29299).
inline void RestoreReceivingDemoRows(const std::function<void(const std::string&)>& exec) {
  // The g_cfg_sys delete goes by key, not by id range, so it drops every setting whose key starts
  // this way. The doubled backslash reaches SQL as \_, which LIKE reads as a plain underscore
  // instead of a one-character wildcard.
  for (const char* d :
       {"DELETE FROM g_sellback_goodslist WHERE RecID BETWEEN 29100 AND 29299 OR SellbackID BETWEEN 29100 AND 29299",
        "DELETE FROM g_sellback_log WHERE RecID BETWEEN 29100 AND 29299 OR SellbackID BETWEEN 29100 AND 29299",
        "DELETE FROM g_sellback_list WHERE SellbackID BETWEEN 29100 AND 29299",
        "DELETE FROM g_sellback_preback WHERE RegisteID BETWEEN 29100 AND 29299",
        "DELETE FROM g_sellback_prebackgoodslist WHERE RegisteID BETWEEN 29100 AND 29299",
        "DELETE FROM g_goods_barcode WHERE RecID BETWEEN 29100 AND 29299",
        "DELETE FROM g_cfg_sys WHERE CfgKey LIKE 'sellback\\_laststockin\\_batchno%'",
        "DELETE FROM g_stock_stockindetail WHERE RecID BETWEEN 29100 AND 29299 OR StockinID BETWEEN 29100 AND 29299",
        "DELETE FROM g_stock_stockin WHERE StockinID BETWEEN 29100 AND 29299"})
    exec(d);
  RunDemoFile(exec, "727-aftersales-return-receiving.sql");
}

}  // namespace qvtest
