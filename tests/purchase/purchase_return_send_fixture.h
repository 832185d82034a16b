/*
 * Lets tests work the send list of purchase returns against a real database and read back what a
 * send left behind: states, log texts, stock-outs and freight charges. SetUp notes the highest ids
 * and the stock of one SKU. The query helpers use those marks to see just the rows a test made,
 * and TearDown uses them to delete these rows before it loads the demo again. The marks must
 * therefore be taken before a test writes anything.
 */
#pragma once
// The demo returns 27701-27710 of the send list on the private MariaDB: what a case
// made is removed and the demo file runs again, so every case starts from the demo.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "purchase/purchase_order_fixture.h"
#include "support/stand_in_windows.h"

namespace qvtest {

class PurchaseReturnSendOnServer : public PurchaseOrderOnServer {
 protected:
  // Besides the marks it unblocks the demo goods, which TearDown blocks again. stock_ keeps two
  // numbers as one text, for example "30|0", and is split at the bar later.
  void SetUp() override {
    PurchaseOrderOnServer::SetUp();
    Exec("UPDATE g_goods_goodslist SET bBlockUp=0 WHERE GoodsID BETWEEN 27101 AND 27104");
    lastLog_ = One("SELECT IFNULL(MAX(RecID), 0) FROM g_purchasereturn_log");
    lastOut_ = One("SELECT IFNULL(MAX(StockoutID), 0) FROM g_stock_stockout");
    lastCharge_ = One("SELECT IFNULL(MAX(ChargeID), 0) FROM g_money_postagecharge");
    lastDue_ = One("SELECT IFNULL(MAX(DueID), 0) FROM g_money_due");
    stock_ = One("SELECT CONCAT(Stock,'|',SndCount) FROM g_stock_spec WHERE RecID=27101");
  }
  // Rows above the marks go first, then the demo's own id range, so that the inserts from the file
  // meet no duplicate keys. The base teardown comes last because every Exec needs its session.
  void TearDown() override {
    // The demo rows as they were loaded: what the cases made goes, the file runs again.
    Exec("DELETE FROM g_purchasereturn_log WHERE RecID>" + lastLog_);
    Exec("DELETE FROM g_stock_stockoutdetail WHERE StockoutID>" + lastOut_);
    Exec("DELETE FROM g_stockout_log WHERE StockoutID>" + lastOut_);
    Exec("DELETE FROM g_stock_stockout WHERE StockoutID>" + lastOut_);
    Exec("DELETE FROM g_money_postagecharge WHERE ChargeID>" + lastCharge_);
    Exec("DELETE FROM g_money_due WHERE DueID>" + lastDue_);
    const std::string own = " BETWEEN 27701 AND 27999";
    // Each entry ends in the key column's name, so that appending the range completes the
    // statement.
    for (const char* t : {"g_purchase_return WHERE OrderID", "g_purchase_returndetail WHERE RecID",
                          "g_purchasereturn_log WHERE RecID", "g_note_list WHERE RecID",
                          "g_stock_stockoutdetail WHERE RecID", "g_stock_stockout WHERE StockoutID",
                          "g_money_postagecharge WHERE ChargeID"})
      Exec(std::string("DELETE FROM ") + t + own);
    // Catches lines a test added to the demo returns: their RecID may lie outside the range, but
    // their OrderID does not.
    Exec("DELETE FROM g_purchase_returndetail WHERE OrderID" + own);
    std::ifstream file(QV_SOURCE_DIR "/server/demo/672-purchase-return-send.sql");
    std::stringstream all;
    all << file.rdbuf();
    std::string text = all.str(), statement;
    // Cuts the file at each semicolon followed by a line break, so a value may not contain that
    // pair, and the last statement needs it too.
    for (std::size_t start = 0, end; (end = text.find(";\n", start)) != std::string::npos; start = end + 2) {
      statement = text.substr(start, end - start);
      // Skips comment lines in front of a statement; pieces without an INSERT are not run.
      const std::size_t first = statement.find("INSERT");
      if (first != std::string::npos) Exec(statement.substr(first));
    }
    const std::size_t bar = stock_.find('|');
    Exec("UPDATE g_stock_spec SET Stock=" + stock_.substr(0, bar) + ", SndCount=" + stock_.substr(bar + 1) +
         " WHERE RecID=27101");
    Exec("UPDATE g_stock_spec SET Stock=30, SndCount=0 WHERE RecID=27102");
    Exec("UPDATE g_goods_goodslist SET bBlockUp=1 WHERE GoodsID BETWEEN 27101 AND 27104");
    PurchaseOrderOnServer::TearDown();
  }

  int OpenSend(std::function<void(htmlayout::CCoolWindow*)> act) {
    return Run("PurchaseReturnSendWindow", nullptr, std::move(act));
  }
  static htmlayout::dom::element Returns(htmlayout::CCoolWindow* w) { return Find(w, L"#purchase_order_list"); }
  static void Press(htmlayout::CCoolWindow* w, const wchar_t* button) {
    EXPECT_TRUE(htmlayout::input::Click(Find(w, button)));
    qvview::Pump();
  }
  // The assertion leaves just this helper when the row is missing; the calling test goes on.
  static void ChooseOnly(htmlayout::CCoolWindow* w, int id) {
    const htmlayout::dom::element row = Row(Returns(w), id);
    ASSERT_TRUE(row) << id;
    EXPECT_TRUE(htmlayout::input::Click(row));
    qvview::Pump();
  }
  // Gives status and the three flags in one text, so a single comparison covers the whole state.
  std::string State(int id) {
    return One("SELECT CONCAT(CurStatus,'|',bChk,'|',bSnd,'|',bCharge) FROM g_purchase_return WHERE OrderID=" +
               std::to_string(id));
  }
  // Entries are joined in the order written; log rows of the demo itself lie below the mark and
  // stay out.
  std::string Logs(int id) {
    return One("SELECT IFNULL(GROUP_CONCAT(LogDetail ORDER BY RecID SEPARATOR ','),'') FROM g_purchasereturn_log "
               "WHERE RecID>" + lastLog_ + " AND OrderID=" + std::to_string(id));
  }
  // "type|checked|lines" of the return's new stock-outs, "" when none.
  std::string Stockouts(int id) {
    return One("SELECT IFNULL(GROUP_CONCAT(CONCAT(o.OperationType,'|',o.Status,'|',(SELECT GROUP_CONCAT(CONCAT(d.SpecID,"
               "'x',d.GoodsCount+0) ORDER BY d.SpecID) FROM g_stock_stockoutdetail d WHERE d.StockoutID=o.StockoutID))),"
               "'') FROM g_stock_stockout o WHERE o.StockoutID>" + lastOut_ + " AND o.BillID='" + std::to_string(id) +
               "'");
  }
  // Reads as "LogisticID|PostID|Postage", with an empty string when the send booked no freight.
  std::string Freight(int id) {
    return One("SELECT IFNULL(GROUP_CONCAT(CONCAT(LogisticID,'|',PostID,'|',Postage+0)),'') FROM g_money_postagecharge "
               "WHERE ChargeID>" + lastCharge_ + " AND OperationID=" + std::to_string(id));
  }
  // The refused-returns list is modeless: closed so the list's run can end.
  void CloseStandIns() {
    // The close is sent, not posted, so each window has handled it before the loop goes on.
    // Handles of windows already gone are skipped.
    for (const StandInRun& run : standIns_.Runs())
      if (run.hwnd && win::IsWindow(run.hwnd)) win::SendMessageW(run.hwnd, win::WM_CLOSE, 0, 0);
  }
  std::vector<std::wstring> BoxTexts() const {
    std::vector<std::wstring> out;
    for (const auto& b : boxes_.Boxes()) out.push_back(b.text);
    return out;
  }

  // Ids are kept as text because they are pasted straight into the SQL.
  std::string lastLog_, lastOut_, lastCharge_, lastDue_, stock_;
  StandInWindows standIns_;
};

}  // namespace qvtest
