// 快速盘点 of one demo SKU on its positions: what is staged and how, the server's
// booking, the refusals, the warehouse change and the remembered account.
#include <gtest/gtest.h>

#include "db/localconfig/local_config.h"
#include "db/soci/soci_adapter.h"
#include "server/lost_commit_session.h"
#include "stock/stock_fast_pd/stock_fast_pd_window.h"
#include "stocktaking_fixture.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// Keeps copies of the stock figures of warehouse 49001 in two temporary tables, since a saved
// count really changes them, and writes them back after each test. MySQL shows a temporary table
// only to the connection that made it, so set-up and clean-up both go through the fixture's
// session.
class StocktakingFast : public StocktakingOnServer {
 protected:
  void SetUp() override {
    StocktakingOnServer::SetUp();
    // IFNULL turns an empty table into 0, so the DELETE conditions built from this text stay valid
    // SQL.
    lastStockin_ = One("SELECT IFNULL(MAX(StockinID), 0) FROM g_stock_stockin");
    Exec("CREATE TEMPORARY TABLE qv_pos_keep SELECT RecID, Stock, LastPdCount FROM g_stock_positions WHERE "
         "WarehouseID=49001");
    Exec("CREATE TEMPORARY TABLE qv_spec_keep SELECT RecID, Stock FROM g_stock_spec WHERE WarehouseID=49001");
  }
  void TearDown() override {
    Exec("UPDATE g_cfg_warehouselist SET bBlockUp=0 WHERE WarehouseID=49001");
    // Stock has to be back before the base TearDown runs: that one sets LastPdCount to whatever
    // Stock holds at that moment. The copies are dropped only after both joins have used them.
    Exec("UPDATE g_stock_positions p JOIN qv_pos_keep k ON k.RecID=p.RecID SET p.Stock=k.Stock, "
         "p.LastPdCount=k.LastPdCount");
    Exec("UPDATE g_stock_spec s JOIN qv_spec_keep k ON k.RecID=s.RecID SET s.Stock=k.Stock");
    Exec("DROP TEMPORARY TABLE qv_pos_keep");
    Exec("DROP TEMPORARY TABLE qv_spec_keep");
    Exec("DELETE FROM g_stock_stockindetail WHERE StockinID>" + lastStockin_);
    Exec("DELETE FROM g_stock_stockin WHERE StockinID>" + lastStockin_);
    StocktakingOnServer::TearDown();
  }
  // The map the per-warehouse stock window hands over for SKU 49001.
  static json::value OfWarehouse(int type = 1) {
    json::value m = json::value::make_map();
    m.set_item("type", json::value(type));
    m.set_item("GoodsID", json::value(49001));
    m.set_item("SpecID", json::value(49001));
    m.set_item("WarehouseID", json::value(kWarehouse));
    return m;
  }
  static element List(htmlayout::CCoolWindow* w) { return Find(w, L"#spec_list"); }
  static void Type(const element& row, const wchar_t* field, const std::wstring& text) {
    row.find_first(std::wstring(L"[field='") + field + L"']").set_value(json::value(text));
  }
  std::string lastStockin_;
};

TEST_F(StocktakingFast, CountedPositionsAreStagedBoundAndBookedAsAPostedSheet) {
  json::value p = OfWarehouse();
  // The quote and the backslash would end or alter a quoted SQL literal, so the exact match on the
  // stored remark below also shows that the text arrived unchanged.
  const std::wstring remark = L"角落'里, 还有\\一件";
  std::wstring header;
  std::size_t rows = 0;
  boxes_.ExpectMessageBox(win::IDOK).Text(L"盘点成功");
  const int result = Run("StockFastPdWindow", &p, [&](htmlayout::CCoolWindow* w) {
    header = GetElemText(w->root(), "[field='GoodsNO']") + L"|" + GetElemText(w->root(), "[field='GoodsName']");
    const auto list = DataRows(List(w));
    rows = list.size();
    ASSERT_GE(rows, 3u);
    Type(list[0], L"StockPd", L"0");  // "0" takes part
    Type(list[0], L"Remark", remark);
    // Row 1 stays blank and must not be booked, so the sheet holds positions 49001 and 49003
    // without 49002.
    Type(list[2], L"StockPd", L"7");
    SetCtrlText(w, "#edt_remark", L"抽盘");
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_account"), json::value(50006)));
    qvview::Pump();
    Click(w, L".btn_save");
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(header, L"QV49001|盘点演示T恤");
  EXPECT_EQ(rows, 10u);
  // One bound insert of the two counted rows: no typed text in any statement.
  const auto staged = Sent("tmp_fast_pd_entry_new");
  for (const auto& q : staged) EXPECT_EQ(q.sql.find("角落"), std::string::npos) << q.sql;
  const std::string pd = One("SELECT MAX(PdID) FROM g_stock_pd");
  EXPECT_EQ(NewSheets(), "1");
  EXPECT_EQ(One("SELECT CONCAT(Status, '|', Summary, '|', WarehouseID) FROM g_stock_pd WHERE PdID=" + pd),
            "1|抽盘|49001");
  // Each line reads position, count, difference to the stock before the save. With a kept stock of
  // 5.0000 on position 49001 the zero count gives 49001:0.0000:-5.0000, and with 5.0000 on 49003
  // the seven gives 49003:7.0000:2.0000. The expectation is computed from qv_pos_keep because the
  // live rows already hold the booked stock.
  EXPECT_EQ(One("SELECT GROUP_CONCAT(CONCAT(PositionsID, ':', StockPd, ':', StockPd-StockOld) ORDER BY PositionsID) "
                "FROM g_stock_pddetail WHERE PdID=" + pd),
            One("SELECT GROUP_CONCAT(CONCAT(PositionsID, ':', IF(PositionsID=49001, '0.0000', '7.0000'), ':', "
                "IF(PositionsID=49001, 0, 7)-k.Stock) ORDER BY PositionsID) FROM qv_pos_keep k JOIN g_stock_positions p "
                "USING (RecID) WHERE p.SpecID=49001 AND p.PositionsID IN (49001, 49003)"));
  EXPECT_EQ(qv::Utf8ToWide(One("SELECT Remark FROM g_stock_pddetail WHERE PositionsID=49001 AND PdID=" + pd)), remark);
  EXPECT_EQ(One("SELECT GROUP_CONCAT(CONCAT(Stock, ':', LastPdCount) ORDER BY PositionsID) FROM g_stock_positions WHERE "
                "SpecID=49001 AND PositionsID IN (49001, 49003)"),
            "0.0000:0.0000,7.0000:7.0000");
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_stock_stockin WHERE OperationType=5 AND Status=1 AND TargetID=" + pd), "1");
  std::string account;
  // SOCI runs the statement when the temporary ends at the semicolon, so account is filled by the
  // next line. The chosen account 50006 is remembered under this key.
  LocalConfigSession() << "select value from config where key='PDAcountID'", soci::into(account);
  EXPECT_EQ(account, "50006");
}

// A count whose commit reply is lost is read back from the sheet the procedure made:
// booked once, told so, and the window ends as saved.
TEST_F(StocktakingFast, ACountWhoseCommitReplyIsLostIsReadBackAndBookedOnce) {
  json::value p = OfWarehouse();
  int result = 0;
  {
    // Works on the fixture's own session and ends with this block, before the checks below send
    // their queries through s_.
    LostCommitSession lost(&s_);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"网络中断，已重新连接并核对：盘点成功");
    result = Run("StockFastPdWindow", &p, [&](htmlayout::CCoolWindow* w) {
      const auto list = DataRows(List(w));
      ASSERT_GE(list.size(), 3u);
      Type(list[2], L"StockPd", L"7");
      // Armed only once the window is open and the count typed, so that the commit hit is the one
      // of the save.
      lost.Arm();
      Click(w, L".btn_save");
      EXPECT_TRUE(lost.Dropped());
    });
  }
  EXPECT_EQ(result, 1);
  EXPECT_EQ(NewSheets(), "1");
  // A blind repeat of the save would leave two stock-in documents here and two sheets above.
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_stock_stockin WHERE OperationType=5 AND StockinID>" + lastStockin_), "1");
  EXPECT_EQ(One("SELECT CAST(Stock AS SIGNED) FROM g_stock_positions WHERE SpecID=49001 AND PositionsID=49003"), "7");
}

TEST_F(StocktakingFast, NothingIsSentWithoutCountsAndARefusalKeepsTheWindowAndTheAccount) {
  // A different account from the one chosen later, so that reading 50007 back shows the window
  // preselects the remembered one.
  LocalConfigSession() << "insert or replace into config(key, value) values('PDAcountID', '50007')";
  json::value p = OfWarehouse();
  std::vector<std::wstring> seen;
  int accountShown = 0;
  // The three boxes belong to the three saves in this order: nothing typed, 12a, and 12 while the
  // warehouse is blocked.
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请输入盘点数据");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"12a : 输入数量不合法");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"仓库不存在或已停用");
  const int result = Run("StockFastPdWindow", &p, [&](htmlayout::CCoolWindow* w) {
    accountShown = GetCtrlInt(w, "#sel_account", 0);
    Click(w, L".btn_save");  // no count typed
    Type(DataRows(List(w))[1], L"StockPd", L"12a");
    Click(w, L".btn_save");
    Type(DataRows(List(w))[1], L"StockPd", L"12");
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_account"), json::value(50006)));
    qvview::Pump();
    // Blocked while the window is open: the server refuses.
    Exec("UPDATE g_cfg_warehouselist SET bBlockUp=1 WHERE WarehouseID=49001");
    Click(w, L".btn_save");
    seen.push_back(DataRows(List(w))[1].find_first(L"[field='StockPd']").get_value().to_string());
    Exec("UPDATE g_cfg_warehouselist SET bBlockUp=0 WHERE WarehouseID=49001");
    // Another warehouse rebinds the list: the typed count is gone.
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_warehouselist"), json::value(1)));
    qvview::Pump();
    // SKU 49001 has no positions in warehouse 1, hence the 0 expected below.
    seen.push_back(std::to_wstring(DataRows(List(w)).size()));
    Click(w, L".btn_cancel");
  });
  EXPECT_EQ(result, 2);
  EXPECT_EQ(accountShown, 50007);
  EXPECT_EQ(seen, (std::vector<std::wstring>{L"12", L"0"}));
  EXPECT_EQ(NewSheets(), "0");
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_stock_stockin WHERE StockinID>" + lastStockin_), "0");
  std::string account;
  LocalConfigSession() << "select value from config where key='PDAcountID'", soci::into(account);
  // The choice of 50006 is remembered although no save succeeded.
  EXPECT_EQ(account, "50006");
}

TEST_F(StocktakingFast, TheTotalStockCallerStartsOnTheLowestCountWarehouse) {
  // Type 0 still passes warehouse 49001 in the map, yet the window is expected to pick its own
  // start from the warehouse table.
  json::value p = OfWarehouse(0);
  // A warehouse qualifies when it is not blocked and its type is below 1 or is 8 or 10; the lowest
  // such ID wins.
  const std::string expected =
      One("SELECT WarehouseID FROM g_cfg_warehouselist WHERE bBlockUp=0 AND (WarehouseType<1 OR WarehouseType IN "
          "(8,10)) ORDER BY WarehouseID LIMIT 1");
  int chosen = 0;
  std::size_t rows = 99;
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请输入盘点数据");
  Run("StockFastPdWindow", &p, [&](htmlayout::CCoolWindow* w) {
    chosen = GetCtrlInt(w, "#sel_warehouselist", 0);
    rows = DataRows(List(w)).size();
    Click(w, L".btn_save");
  });
  EXPECT_EQ(std::to_string(chosen), expected);
  EXPECT_EQ(rows, static_cast<std::size_t>(std::stoi(One(
                      "SELECT COUNT(*) FROM g_stock_positions WHERE SpecID=49001 AND WarehouseID=" + expected))));
}

}  // namespace
}  // namespace qvtest
