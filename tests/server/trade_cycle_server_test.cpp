// The periodic order window on the private MariaDB with the demo data: for the demo
// customer 16201 (typed, then reloaded once by the save), demo cycle goods 8301 (SKU 1 on the 5th) over three months is
// priced for three sends and saved as three pre-orders, one per send date, each with
// its line and log; beside the two sends of different goods of 16204 the same goods
// are charged for two sends, and the server makes two orders holding both goods.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "db/localconfig/region_sync.h"
#include "db/sql/statement_helpers.h"
#include "goods/picker_fixture.h"
#include "orders/trade_cycle/trade_cycle_window.h"
#include "support/stand_in_windows.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

class TradeCycleOnServer : public PickerOnServer {
 protected:
  void SetUp() override {
    PickerOnServer::SetUp();
    SyncRegionTables();
    standIns_.Register("CycleGoodsInfoSelectWindow", 1, [this](const StandInRun&, void* param) {
      auto* chosen = static_cast<std::vector<json::value>*>(param);
      for (int id : pick_) {
        json::value m = json::value::make_map();
        m.set_item("CycleID", json::value(id));
        chosen->push_back(m);
      }
    });
  }
  StandInWindows standIns_;
  std::vector<int> pick_;
};

TEST_F(TradeCycleOnServer, ThreeMonthsOfDemoGoodsMakeOnePreOrderPerSend) {
  struct Case {
    const char* what;
    std::vector<int> picked;
    const wchar_t* total;
    std::vector<std::string> orders;  // trade date | lines (SKU x count) of each order
  } cases[] = {
      {"same goods", {8301}, L"387.0000", {"2027-01-05|1x1", "2027-02-05|1x1", "2027-03-05|1x1"}},
      // 3 sends of 129.00 less one beyond the two different sends, + 100.00 + 2 x 110.00.
      {"mixed", {8301, 16204}, L"578.0000", {"2027-01-05|1x1,13200x1", "2027-02-05|1x1,13201x2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int before = std::stoi(Column("SELECT IFNULL(MAX(TradeID),0) FROM g_trade_tradelist").at(0));
    json::value map = json::value::make_map();
    map.set_item("customerid", json::value(16201));
    pick_ = c.picked;
    const bool typed = c.picked.size() == 1;  // the other case opens for the customer
    if (typed) boxes_.ExpectMessageBox(win::IDOK).Text(L"客户网名校验异常，已根据当前录入网名重新加载客户数据!");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"周期订单新建成功！");
    Run("TradeCycleWindow", typed ? nullptr : &map, [&](htmlayout::CCoolWindow* w) {
      auto* cycle = dynamic_cast<CTradeCycleWindow*>(w);
      ASSERT_NE(cycle, nullptr);
      if (typed) {
        for (const auto& [sel, text] :
             {std::pair{L"#edt_nickname", L"qv_save16201"}, std::pair{L"#edt_customername", L"周保存"},
              std::pair{L"#edt_tel", L"13900016201"}, std::pair{L"#edt_adr", L"浙江省杭州市西湖区保俶路201号"}})
          in::SetEditValue(Find(w, sel), text);
      }
      EXPECT_EQ(GetCtrlText(w, "#edt_nickname", L""), L"qv_save16201");
      EXPECT_TRUE(in::ChooseOption(Find(w, L"#shop"), json::value(1)));
      EXPECT_TRUE(in::ChooseOption(Find(w, L"#warehouse"), json::value(1)));
      EXPECT_TRUE(in::ChooseOption(Find(w, L"#account"), json::value(5501)));
      SetCtrlText(w, "#trade_start_date", L"2027-01-01");
      SetCtrlText(w, "#trade_end_date", L"2027-03-31");
      EXPECT_TRUE(in::Click(Find(w, L"#btn_select_goods")));
      qvview::Pump();
      EXPECT_EQ(GetCtrlText(w, "#alltotal", L""), c.total);
      // A typed nickname of a customer the form is not bound to reloads him once.
      for (int click = typed ? 2 : 1; click > 0; --click) {
        EXPECT_TRUE(in::Click(Find(w, L"#btn_save")));
        qvview::Pump();
      }
      EXPECT_EQ(cycle->customerId(), 16201);
      EXPECT_EQ(Find(w, L"body").get_attribute(L"show_mode", L""), L"new");
    });
    const std::vector<std::string> ids = Column(
        "SELECT TradeID FROM g_trade_tradelist WHERE TradeID>:p AND CustomerID=16201 ORDER BY TradeID", {before});
    std::vector<std::string> orders;
    for (const std::string& id : ids) {
      const int t = std::stoi(id);
      EXPECT_EQ(Column("SELECT CONCAT_WS('|', TradeStatus, TradeFrom, ShopID, WarehouseID, AccountID, SndTo, "
                       "TradeNO<>'') FROM g_trade_tradelist WHERE TradeID=:p",
                       {t})
                    .at(0),
                "1|2|1|1|5501|周保存|1");
      EXPECT_EQ(Column("SELECT COUNT(*) FROM g_trade_log WHERE TradeID=:p", {t}).at(0), "1");
      EXPECT_FALSE(Column("SELECT IFNULL(SimpleGoods,'') FROM g_trade_extend WHERE TradeID=:p", {t}).at(0).empty());
      orders.push_back(
          Column("SELECT CONCAT(DATE_FORMAT(t.TradeTime,'%Y-%m-%d'), '|', GROUP_CONCAT(CONCAT(g.SpecID, 'x', "
                 "CAST(g.SellCount AS SIGNED)) ORDER BY g.RecID)) FROM g_trade_tradelist t JOIN g_trade_goodslist g "
                 "ON g.TradeID=t.TradeID WHERE t.TradeID=:p GROUP BY t.TradeID",
                 {t})
              .at(0));
    }
    EXPECT_EQ(orders, c.orders);
    // The demo data stay as they were for the other tests.
    for (const std::string& id : ids)
      for (const char* table : {"g_trade_goodslist", "g_trade_log", "g_trade_extend", "g_trade_tradelist"})
        ExecuteSql(std::string("DELETE FROM ") + table + " WHERE TradeID=:TradeID", {std::stoi(id)});
  }
}

}  // namespace
}  // namespace qvtest
