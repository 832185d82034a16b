// The batch procedures over orders on the private MariaDB: each order of a batch is
// changed with its log line or left as it was. A failure inside one order (its update
// refused by the server) refuses that order alone, in the system's words, and the
// orders before and after it stay done; what is stored is read from a second session.
#include <gtest/gtest.h>

#include <soci/soci.h>

#include <algorithm>
#include <string>
#include <vector>

#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "platform/base/textconv.h"
#include "server/admin_session_fixture.h"

namespace qvtest {
namespace {

class TradeBatchItemsOnServer : public AdminOnServer {
 protected:
  void SetUp() override {
    AdminOnServer::SetUp();
    Clean();
  }
  void TearDown() override {
    Clean();
    AdminOnServer::TearDown();
  }
  void Exec(const std::string& sql) { ExecuteWithValues(s_, sql); }
  void Clean() {
    Exec("DROP TRIGGER IF EXISTS qv_test_batch_item_fault");
    for (const char* table : {"g_trade_goodslist", "g_trade_log", "g_trade_tradelist"})
      Exec(std::string("DELETE FROM ") + table + " WHERE TradeID BETWEEN 9681 AND 9683");
  }
  // Demo order 9501 (awaiting review, one goods line) as orders 9681-9683, unlocked.
  void MakeOrders(const std::string& set) {
    Exec("CREATE TEMPORARY TABLE tmp_batch_copy AS SELECT * FROM g_trade_tradelist WHERE TradeID=9501");
    for (int id : {9681, 9682, 9683}) {
      const std::string t = std::to_string(id);
      Exec("UPDATE tmp_batch_copy SET TradeID=" + t + ", TradeNO='QVBI" + t + "', PostID=''");
      Exec("INSERT INTO g_trade_tradelist SELECT * FROM tmp_batch_copy");
      Exec("INSERT INTO g_trade_goodslist (TradeID, GoodsID, SpecID, TradeGoodsNO, TradeGoodsName, SellCount, "
           "SellPrice) SELECT " + t + ", GoodsID, SpecID, TradeGoodsNO, TradeGoodsName, SellCount, SellPrice FROM "
           "g_trade_goodslist WHERE TradeID=9501");
    }
    Exec("DROP TEMPORARY TABLE tmp_batch_copy");
    Exec("UPDATE g_trade_tradelist SET CheckoutOperatorID=0, CheckoutOperatorName='', bFreezed=0, RefundStatus=0, " +
         set + " WHERE TradeID BETWEEN 9681 AND 9683");
  }
};

TEST_F(TradeBatchItemsOnServer, AFailingOrderIsRefusedAloneAndKeepsNoLogLine) {
  struct Case {
    const char* call;    // over "9681,9682,9683"
    const char* before;  // the orders' columns before the call
    const char* after;   // an order's columns once done, as "TradeStatus:AppendRemark"
    const char* log;     // its log line
    const wchar_t* refusal;
  } cases[] = {
      {"CALL SP_CHECK_TRADES(1, 1, 0, 0, '0', '9681,9682,9683')", "TradeStatus=2", "5:", "强制审核订单",
       L"审核失败，请重试"},
      {"CALL SP_CANCEL_TRADES(1, '0', '缺货', '9681,9682,9683')", "TradeStatus=2", "0:", "取消订单,原因:缺货",
       L"取消失败，请重试"},
      {"CALL SP_RESTORE_TRADES(1, '0', '9681,9682,9683')", "TradeStatus=0", "2:", "恢复订单", L"恢复失败，请重试"},
      {"CALL SP_CHK_TO_PRETRADES(@qv_moved, 1, '9681,9682,9683')", "TradeStatus=2", "1:", "转预订单",
       L"转预订单失败，请重试"},
      {"CALL SP_DIRECT_SEND_TRADES(1, 1, '9681,9682,9683')", "TradeStatus=5", "8:", "强制发货", L"发货失败，请重试"},
      {"CALL SP_TRADE_ADD_APPEND_REMARK_BATCH('9681,9682,9683', 1, '加急')", "TradeStatus=2, AppendRemark=''", "2:加急",
       "追加打印备注:加急", L"追加打印备注失败，请重试"},
  };
  soci::session other;
  soci::dti::OpenSession(other, peer_->Parameters("account=demo pass='demo-admin'", "admin"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    Clean();
    MakeOrders(c.before);
    Exec("CREATE TRIGGER qv_test_batch_item_fault BEFORE UPDATE ON g_trade_tradelist FOR EACH ROW BEGIN IF "
         "NEW.TradeID = 9682 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = '测试故障'; END IF; END");
    std::vector<std::vector<std::string>> refused;
    ForEachRow(c.call, s_, [&](const soci::row& r) {
      std::vector<std::string> cells;
      for (std::size_t i = 0; i < r.size(); ++i) cells.push_back(db::CellText(r, i));
      refused.push_back(cells);
      return true;
    });
    Exec("DROP TRIGGER qv_test_batch_item_fault");
    ASSERT_EQ(refused.size(), 1u);
    const std::vector<std::string>& row = refused[0];
    EXPECT_NE(std::find(row.begin(), row.end(), "QVBI9682"), row.end());
    EXPECT_NE(std::find(row.begin(), row.end(), qv::WideToUtf8(c.refusal)), row.end());
    for (const std::string& cell : row) EXPECT_EQ(cell.find("测试故障"), std::string::npos) << cell;

    std::vector<std::string> stored;
    const std::string log = c.log;
    ForEachRow(
        "SELECT CONCAT(t.TradeStatus, ':', IFNULL(t.AppendRemark, ''), '|', (SELECT COUNT(*) FROM g_trade_log l WHERE "
        "l.TradeID = t.TradeID AND l.LogDetail = :log)) FROM g_trade_tradelist t WHERE t.TradeID BETWEEN 9681 AND 9683 "
        "ORDER BY t.TradeID",
        other, [&](const soci::row& r) { return stored.push_back(db::CellText(r, 0)), true; }, {log});
    const std::string done = std::string(c.after) + "|1";
    // The failing order keeps its state (the digit after "TradeStatus=") and its remark.
    const std::string left = std::string(c.before).substr(12, 1) + ":|0";
    EXPECT_EQ(stored, (std::vector<std::string>{done, left, done}));
  }
}

}  // namespace
}  // namespace qvtest
