// The distribution order on the private MariaDB with the demo data, as the distributor
// login fenxiao_a (杭州星河分销 31101): the distributor's own lists, two SKUs picked in
// the real picker with the rank price beside them, the bank payment number of an order
// awaiting review refused and that of a cancelled one taken, and the saved order with
// its customer, lines, counters, log line and goods summary. What is saved is removed
// again, as the area shares one database.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "db/localconfig/region_sync.h"
#include "db/sql/statement_helpers.h"
#include "goods/picker_fixture.h"
#include "money/distributor_new_trade/distributor_new_trade_window.h"
#include "support/when_window_opens.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

class DistributorNewTradeOnServer : public PickerOnServer {
 protected:
  void SetUp() override {
    PickerOnServer::SetUp();
    // Runs after the base set-up, before a case opens the order window with its region lists.
    SyncRegionTables();
  }
  // The order is recognised by the original number typed into the form and the customer by its
  // nickname. Both texts must stay the same as in the case, or its rows remain in the shared
  // database.
  void TearDown() override {
    for (const std::string& id : Column("SELECT TradeID FROM g_trade_tradelist WHERE TradeNO2='FX-SERVER-CASE'"))
      for (const char* table : {"g_trade_goodslist", "g_trade_log", "g_trade_extend", "g_trade_tradelist"})
        ExecuteWithValues(s_, std::string("DELETE FROM ") + table + " WHERE TradeID=" + std::to_string(std::stoi(id)));
    ExecuteWithValues(s_, "DELETE FROM g_customer_customerlist WHERE NickName='分销服务器客户'");
    PickerOnServer::TearDown();
  }
  // Values in the order shown, so comparing with a vector checks the sorting as well as the
  // content.
  static std::vector<std::string> Options(htmlayout::CCoolWindow* w, const wchar_t* sel) {
    std::vector<std::string> out;
    for (const element& o : Find(w, sel).select_all(L"popup > option"))
      out.push_back(qv::WideToUtf8(o.get_attribute(L"value", L"")));
    return out;
  }
  static void Edit(htmlayout::CCoolWindow* w, const wchar_t* sel, const std::wstring& text) {
    EXPECT_TRUE(in::SetEditValue(Find(w, sel), text));
    qvview::Pump();
  }
  // Finds the cell afresh through the SKU and the field name, so no element is held across a
  // redraw of the lines.
  static element LineCell(htmlayout::CCoolWindow* w, int spec, const wchar_t* field) {
    return Find(w, (L"#tradegoods tr[data-SpecID='" + std::to_wstring(spec) + L"'] [field='" + field + L"']").c_str());
  }
};

TEST_F(DistributorNewTradeOnServer, TheDistributorLoginSavesAnOrderAwaitingReview) {
  // Must come before the window opens, which takes its distributor from the login, as the check of
  // distributorId() shows.
  LogInAs("fenxiao_a", "demo-distri", 31101);
  // at(0) throws if the demo has no rank price for SKU 1, which ends the case before the window
  // opens.
  const std::string rank1 =
      Column("SELECT RankPrice FROM g_distri_rankspec_price WHERE RankID=31101 AND SpecID=1").at(0);
  int tradeId = 0;
  Run("DistributorNewTradeWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    // The cast gives access to distributorId() and tradeId(), which the general window type does
    // not offer.
    auto* t = dynamic_cast<CDistributorNewTradeWindow*>(w);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->distributorId(), 31101);
    EXPECT_EQ(Options(w, L"#shop"), (std::vector<std::string>{"31102", "31101"}));
    EXPECT_EQ(Options(w, L"#sel_seller"), (std::vector<std::string>{"31101", "31102"}));
    EXPECT_EQ(Options(w, L"#account"), (std::vector<std::string>{"31101"}));
    // The real picker: SKU 1 and 31302 (no rank price) of the distributor's list.
    WhenWindowOpens("DistributorNewTradeAddGoods", [](htmlayout::CCoolWindow* picker) {
      std::vector<element> rows;
      for (const element& row : Find(picker, L"#goods_list").select_all(L":root > tr[rec_id]")) {
        const std::wstring id = row.get_attribute(L"rec_id", L"");
        if (id == L"1" || id == L"31302") rows.push_back(row);
      }
      // Both SKUs must be in the distributor's list; otherwise the case would go on with fewer
      // lines than it compares.
      ASSERT_EQ(rows.size(), 2u);
      for (element& row : rows) row.set_state(htmlayout::STATE_CHECKED, 0);
      // Two steps: the menu entry adds the ticked rows, and the save button then hands them to the
      // order.
      EXPECT_TRUE(in::Click(Find(picker, L"#mnu_add")));
      qvview::Pump();
      EXPECT_TRUE(in::Click(Find(picker, L"#btn_save")));
    });
    EXPECT_TRUE(in::Click(Find(w, L"#btn_select_goods")));
    qvview::Pump();
    ASSERT_TRUE(LineCell(w, 1, L"RankPrice"));
    EXPECT_EQ(LineCell(w, 1, L"RankPrice").text(), decimal(rank1).ToWString(4));
    // A SKU without a rank price shows an empty cell, not a zero.
    EXPECT_EQ(LineCell(w, 31302, L"RankPrice").text(), L"");
    EXPECT_TRUE(in::SetEditValue(LineCell(w, 1, L"SellCount"), L"2"));
    EXPECT_TRUE(in::SetEditValue(LineCell(w, 1, L"SellPrice"), L"99.5"));
    EXPECT_TRUE(in::SetEditValue(LineCell(w, 31302, L"SellCount"), L"3"));
    EXPECT_TRUE(in::SetEditValue(LineCell(w, 31302, L"SellPrice"), L"10"));
    qvview::Pump();
    // 2 × 99.5 + 3 × 10 = 229: the total follows the entered sale prices, not the rank price.
    EXPECT_EQ(GetCtrlText(w, "#alltotal", L""), L"229.0000");
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#shop"), json::value(31101)));
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_seller"), json::value(31102)));
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#account"), json::value(31101)));
    Edit(w, L"#edt_origtradeno", L"FX-SERVER-CASE");
    Edit(w, L"#edt_nickname", L"分销服务器客户");
    Edit(w, L"#edt_customername", L"服务器买家");
    Edit(w, L"#edt_tel", L"13800031499");
    Edit(w, L"#edt_adr", L"测试路1号");
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#cleaningstyle"), json::value(2)));
    // This number already belongs to the order QVT2026FX31451 awaiting review, so the save must
    // stop with the message below and leave tradeId() at 0.
    Edit(w, L"#payno", L"PAY31451");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"支付单号已存在,编号为:QVT2026FX31451的订单已有该支付单号,请注意检查!");
    EXPECT_TRUE(in::Click(Find(w, L"#btn_save")));
    qvview::Pump();
    EXPECT_EQ(t->tradeId(), 0);
    // The payment number is all that changes before the second attempt, so the refused save must
    // have kept the rest of the form. PAY31452 belongs to a cancelled order and may be used again.
    Edit(w, L"#payno", L"PAY31452");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"新建订单成功!");
    EXPECT_TRUE(in::Click(Find(w, L"#btn_save")));
    qvview::Pump();
    // Taken while the window exists; the pointer t is of no use after Run returns.
    tradeId = t->tradeId();
    EXPECT_EQ(Find(w, L"body").get_attribute(L"show_mode", L""), L"new");
  });
  ASSERT_GT(tradeId, 0);
  // The counters come from the two lines: 2 + 3 = 5 pieces, 2 kinds of goods, 229.00 in total.
  // CONCAT_WS skips NULL, so a column left NULL would shorten the text and fail the comparison.
  EXPECT_EQ(Column("SELECT CONCAT_WS('|', TradeStatus, TradeType, TradeFrom, ShopID, AccountID, ChargeType, ChargeID, "
                   "RegOperatorID, SalesManID, SalesManName, SndTo, CAST(SellSkuCount AS SIGNED), "
                   "CAST(GoodsTypeCount AS SIGNED), CAST(GoodsTotal AS DECIMAL(19,2)), "
                   "CAST(RcvTotal AS DECIMAL(19,2)), TradeNO<>'') FROM g_trade_tradelist WHERE TradeID=:p",
                   {tradeId})
                .at(0),
            "2|1|2|31101|31101|2|PAY31452|31102|31102|fenxiao_b|服务器买家|5|2|229.00|229.00|1");
  // RecID gives the order in which the lines were stored: SKU 1 first, then 31302.
  EXPECT_EQ(Column("SELECT CONCAT_WS('|', SpecID, CAST(SellCount AS SIGNED), CAST(SellPrice AS DECIMAL(19,2))) FROM "
                   "g_trade_goodslist WHERE TradeID=:p ORDER BY RecID",
                   {tradeId}),
            (std::vector<std::string>{"1|2|99.50", "31302|3|10.00"}));
  EXPECT_EQ(Column("SELECT LogDetail FROM g_trade_log WHERE TradeID=:p", {tradeId}),
            (std::vector<std::string>{"手工新建分销订单"}));
  // The wording of the summary is left open, but the row must exist, since at(0) throws without
  // one.
  EXPECT_FALSE(Column("SELECT IFNULL(SimpleGoods,'') FROM g_trade_extend WHERE TradeID=:p", {tradeId}).at(0).empty());
  // The customer is reached through the order's CustomerID, so this also proves that the two rows
  // are linked.
  EXPECT_EQ(Column("SELECT CONCAT_WS('|', c.CustomerName, c.Tel, c.RegTime IS NOT NULL) FROM g_customer_customerlist c "
                   "JOIN g_trade_tradelist t ON t.CustomerID=c.CustomerID WHERE t.TradeID=:p",
                   {tradeId}),
            (std::vector<std::string>{"服务器买家|13800031499|1"}));
  // No region chosen: the lists' "无" is stored as nothing, on the order and its customer.
  EXPECT_EQ(Column("SELECT CONCAT_WS('|', t.Province, t.City, t.Town, c.Province, c.City, c.Town) FROM "
                   "g_trade_tradelist t JOIN g_customer_customerlist c ON c.CustomerID=t.CustomerID WHERE t.TradeID=:p",
                   {tradeId}),
            (std::vector<std::string>{"|||||"}));
}

}  // namespace
}  // namespace qvtest
