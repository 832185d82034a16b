#pragma once
// The outsourced order lists and the stock-in push on the private MariaDB with the demo
// rows 24400-24549: one order in each state, notes of two users, and the stock-ins of
// the interface warehouse 72. After each case the rows are read back from their file.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "outer_stock_order_fixture.h"

namespace qvtest {

class OuterStockListsOnServer : public OuterStockOrdersOnServer {
 protected:
  void SetUp() override {
    OuterStockOrdersOnServer::SetUp();
    lastCmd_ = One("SELECT IFNULL(MAX(RecID), 0) FROM dev_ext_cmd_log");
  }
  void TearDown() override {
    Exec("DELETE FROM dev_ext_cmd_answer WHERE (Module='outer' AND FirstArg BETWEEN '24400' AND '24549') OR "
         "(Module='interface' AND FirstArg BETWEEN '24400' AND '24549')");
    Exec("DELETE FROM g_outerstock_orderdetail WHERE OrderID BETWEEN 24400 AND 24414");
    Exec("DELETE FROM g_outerstock_order WHERE OrderID BETWEEN 24400 AND 24414");
    Exec("DELETE FROM g_note_list WHERE NoteType=13 OR RecID IN (24400, 24401)");
    Exec("DELETE FROM g_cfg_sys WHERE RecID=24400");
    Exec("DELETE FROM g_stock_stockindetail WHERE RecID BETWEEN 24400 AND 24403");
    Exec("DELETE FROM g_stock_stockin WHERE StockinID BETWEEN 24400 AND 24405");
    RestoreRows({"INSERT INTO `g_outerstock_order` (", "INSERT INTO `g_outerstock_orderdetail` (",
                 "INSERT INTO `g_note_list` (", "INSERT INTO `g_cfg_sys` (", "INSERT INTO `g_stock_stockin` (",
                 "INSERT INTO `g_stock_stockindetail` ("});
    OuterStockOrdersOnServer::TearDown();
  }
  void RestoreRows(const std::vector<const char*>& tables) {
    std::ifstream in(std::string(QV_SOURCE_DIR) + "/server/demo/662-stock-outsourced-lists.sql");
    std::stringstream all;
    all << in.rdbuf();
    const std::string text = all.str();
    for (const char* table : tables) {
      const std::size_t at = text.find(table);
      ASSERT_NE(at, std::string::npos) << table;
      Exec(text.substr(at, text.find(";\n", at) - at));
    }
  }

  // The demo's own orders or stock-ins among a list's rows, in list order.
  static std::vector<int> Ours(const htmlayout::dom::element& list) {
    std::vector<int> out;
    for (int id : Ids(list))
      if (id >= 24400 && id <= 24549) out.push_back(id);
    return out;
  }
  static void Click(htmlayout::CCoolWindow* w, const wchar_t* selector) {
    EXPECT_TRUE(htmlayout::input::Click(Find(w, selector))) << qv::WideToUtf8(selector);
    qvview::Pump();
  }
  // Highlights the row alone (a plain click).
  static void Highlight(const htmlayout::dom::element& list, int id) {
    const htmlayout::dom::element row = Row(list, id);
    ASSERT_TRUE(row) << "no row " << id;
    EXPECT_TRUE(htmlayout::input::Click(row));
    qvview::Pump();
  }
  std::string StateOf(int order) {
    return One("SELECT OuterStatus FROM g_outerstock_order WHERE OrderID=" + std::to_string(order));
  }
  std::string PushStateOf(int stockin) {
    return One("SELECT CONCAT(OuterOrderStatus, '|', OperationLog) FROM g_stock_stockin WHERE StockinID=" +
               std::to_string(stockin));
  }
  // Commands the developer's server received since the case began, "module.method(args)".
  std::vector<std::string> CommandsSent() {
    return Column("SELECT CONCAT(Module, '.', Method, '(', IFNULL(Args, ''), ')') FROM dev_ext_cmd_log WHERE RecID>" +
                  lastCmd_ + " ORDER BY RecID");
  }
  // Statements of the requests the server got that hold `part`.
  std::vector<std::string> StatementsWith(const std::string& part) {
    std::vector<std::string> out;
    for (const auto& c : peer_->Connections())
      for (const auto& q : c.decoded)
        if (q.sql.find(part) != std::string::npos) out.push_back(q.sql);
    return out;
  }

  std::string lastCmd_;
};

}  // namespace qvtest
