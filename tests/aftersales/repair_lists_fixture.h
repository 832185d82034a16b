/*
 * Fixtures that open the repair list desks on real demo rows and undo what a case changed. Each
 * class builds on the one before: the first keeps the orders, the second adds the stock, and the
 * last only a query for menu items. SetUp runs from the base outwards and TearDown the other way.
 * Rows that existed before are copied to temporary tables and put back, while new stock-in
 * documents are found by an id above a mark taken in SetUp.
 */
#pragma once
// The repair list desks on the private MariaDB with the demo orders 30401-30430: the
// demo rows and the stock a case touches are put back afterwards.
#include <string>

#include "aftersales/repair_fixture.h"
#include "platform/htmlayout/input.h"

namespace qvtest {

class RepairCheckOnServer : public RepairOnServer {
 protected:
  void SetUp() override {
    RepairOnServer::SetUp();
    Exec("CREATE TEMPORARY TABLE keep_repair_lists AS SELECT * FROM g_repair_list WHERE RepairID BETWEEN 30400 AND "
         "30699");
  }
  void TearDown() override {
    Exec("DELETE FROM g_repair_list WHERE RepairID BETWEEN 30400 AND 30699");
    Exec("INSERT INTO g_repair_list SELECT * FROM keep_repair_lists");
    Exec("DROP TEMPORARY TABLE keep_repair_lists");
    RepairOnServer::TearDown();
  }
  static htmlayout::dom::element List(htmlayout::CCoolWindow* w) { return Find(w, L"#repair_list"); }
  // The kind of search is chosen first, then the text is typed and the button pressed, as a user
  // would do it.
  static void Search(htmlayout::CCoolWindow* w, int type, const std::wstring& text) {
    EXPECT_TRUE(htmlayout::input::ChooseOption(Find(w, L"#search_style"), json::value(type)));
    Type(w, L"#search_text", text);
    EXPECT_TRUE(htmlayout::input::Click(Find(w, L"#btn_search")));
    qvview::Pump();
  }
  static void Pick(htmlayout::CCoolWindow* w, int id) {
    const htmlayout::dom::element row = Row(List(w), id);
    ASSERT_TRUE(row) << id;
    EXPECT_TRUE(htmlayout::input::Click(row));
    qvview::Pump();
  }
};

// The stock-in desk and its receiving dialog; what a case writes into stock is taken
// out again.
class RepairStockinOnServer : public RepairCheckOnServer {
 protected:
  void SetUp() override {
    RepairCheckOnServer::SetUp();
    // IFNULL makes the mark 0 on an empty table, so the comparisons built from it stay valid SQL.
    lastStockin_ = One("SELECT IFNULL(MAX(StockinID), 0) FROM g_stock_stockin");
    Exec("CREATE TEMPORARY TABLE keep_repair_stock AS SELECT * FROM g_stock_spec WHERE WarehouseID=1 AND SpecID IN "
         "(6, 17)");
    Exec("CREATE TEMPORARY TABLE keep_repair_positions AS SELECT * FROM g_stock_positions WHERE WarehouseID=1 AND "
         "SpecID IN (6, 17)");
  }
  void TearDown() override {
    // The trigger a case creates would refuse or change later stock-ins, so it goes first, also
    // after a case that stopped half way.
    Exec("DROP TRIGGER IF EXISTS test_repair_stockin_refused");
    // Lines and logs are found by the document id and removed ahead of the documents.
    Exec("DELETE FROM g_stock_stockindetail WHERE StockinID>" + lastStockin_);
    Exec("DELETE FROM g_stockin_log WHERE StockID>" + lastStockin_ + " OR StockinID>" + lastStockin_);
    Exec("DELETE FROM g_stock_stockin WHERE StockinID>" + lastStockin_);
    Exec("DELETE FROM g_stock_spec WHERE WarehouseID=1 AND SpecID IN (6, 17)");
    Exec("INSERT INTO g_stock_spec SELECT * FROM keep_repair_stock");
    Exec("DELETE FROM g_stock_positions WHERE WarehouseID=1 AND SpecID IN (6, 17)");
    Exec("INSERT INTO g_stock_positions SELECT * FROM keep_repair_positions");
    Exec("DROP TEMPORARY TABLE keep_repair_stock");
    Exec("DROP TEMPORARY TABLE keep_repair_positions");
    RepairCheckOnServer::TearDown();
  }
  // The parameter map the receiving dialog expects, holding just the order id.
  static json::value Order(int id) {
    json::value m = json::value::make_map();
    m.set_item("repair_id", json::value(id));
    return m;
  }
  // Status, stock-in id and the numbers of new stock-ins, log lines and SMS. Two equal texts,
  // before and after, mean that nothing was written.
  std::string Written(int id) {
    return One("SELECT CONCAT(RepairStatus, '|', StockinID, '|', (SELECT COUNT(*) FROM g_stock_stockin WHERE "
               "StockinID>" + lastStockin_ + "), '|', (SELECT COUNT(*) FROM g_repair_log WHERE RecID>" + lastLog_ +
               "), '|', (SELECT COUNT(*) FROM g_sms_send WHERE RecID>" + lastSms_ + ")) FROM g_repair_list WHERE "
               "RepairID=" + std::to_string(id));
  }
  // Highest stock-in id before the case, kept as text because it is only pasted into statements.
  std::string lastStockin_;
};

class RepairQueryOnServer : public RepairStockinOnServer {
 protected:
  static bool Enabled(htmlayout::CCoolWindow* w, const wchar_t* item) {
    return !Find(w, item).get_state(htmlayout::STATE_DISABLED);
  }
};

}  // namespace qvtest
