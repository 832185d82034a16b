// The print centre on the private MariaDB with the demo data, as a new user meets it:
// the orders whose waybill is not printed, then all reviewed orders, a search by order
// number, the goods of the found order and a note written to the order log.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "goods/picker_fixture.h"
#include "support/stand_in_windows.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

class TradePrintOnServer : public PickerOnServer {
 protected:
  void TearDown() override {
    ExecuteWithValues(s_, "delete from g_trade_log where LogDetail='QV服务器便签'");
    PickerOnServer::TearDown();
  }
  static element List(htmlayout::CCoolWindow* w) { return Find(w, L"#trade_list"); }
  static int Total(htmlayout::CCoolWindow* w) { return List(w).get_attribute_int(L"total_count_value", -1); }
  int Count(const std::string& where) {
    return std::stoi(Column("SELECT COUNT(*) FROM g_trade_tradelist vt JOIN V_WarehouseList vw ON "
                            "vw.WarehouseID=vt.WarehouseID WHERE vt.TradeStatus=5" +
                            where)
                         .at(0));
  }
};

TEST_F(TradePrintOnServer, UnprintedThenAllThenASearchedOrderWithGoodsAndANote) {
  StandInWindows standIns;
  standIns.Register("TradeInputWindow", 1, [](const StandInRun&, void* p) {
    static_cast<json::value*>(p)->set_item("Note", json::value(L"QV服务器便签"));
  });
  const int unprinted = Count(" AND vt.bPrintExpress=0");
  const int all = Count("");
  ASSERT_GE(unprinted, 20);
  ASSERT_GT(all, unprinted);
  Run("TradePrintWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    EXPECT_EQ(Total(w), unprinted);
    // Newest review first, only orders waiting for shipment. Orders reviewed in the same
    // second come in no set order, so the first row is checked by its review time.
    const std::vector<int> first = Ids(List(w));
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(Column("SELECT ChkTime FROM g_trade_tradelist WHERE TradeID=" + std::to_string(first.front())).at(0),
              Column("SELECT MAX(vt.ChkTime) FROM g_trade_tradelist vt JOIN V_WarehouseList vw ON "
                     "vw.WarehouseID=vt.WarehouseID WHERE vt.TradeStatus=5 AND vt.bPrintExpress=0")
                  .at(0));

    in::Click(Find(w, L"#btn_show_all"));
    qvview::Pump();
    EXPECT_EQ(Total(w), unprinted);
    EXPECT_TRUE(in::Click(Find(w, L"#left_tabs [panel=trade_filter_print]")));
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#trade_filter_print"), json::value(0)));
    qvview::Pump();
    EXPECT_EQ(Total(w), all);

    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_search_type"), json::value(0)));
    in::TypeText(Find(w, L"#t_search_keyword"), L"QV_PRINT_01");
    in::Click(Find(w, L"#btn_search"));
    qvview::Pump();
    ASSERT_EQ(Ids(List(w)), (std::vector<int>{7301}));

    const element row = Row(List(w), 7301);
    in::Click(row);
    qvview::Pump();
    EXPECT_NE(Find(w, L"#goods_list").text().find(L"纯棉T恤"), std::wstring::npos);
    EXPECT_EQ(Find(w, L"#edt_tradeno").get_value().get(L""), L"QV_PRINT_01");

    row.set_attribute(L"check", L"1");
    EXPECT_TRUE(in::Click(Find(w, L"#bottom_tabinfo [panel=tab_note]")));
    EXPECT_TRUE(in::Click(Find(w, L"#btn_new_note")));
    qvview::Pump();
    EXPECT_EQ(Find(w, L"#note_count").text(), L"1");
  });
  EXPECT_EQ(Column("SELECT Type FROM g_trade_log WHERE TradeID=7301 AND LogDetail='QV服务器便签'"),
            (std::vector<std::string>{"1"}));
}

}  // namespace
}  // namespace qvtest
