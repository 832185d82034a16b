// The push window on the private MariaDB with the demo data, logged in as admin: it
// lists the awaiting and failed orders of the interface's warehouse only; a push the
// developer's server takes leaves state 2 and the order gone, a refusal set in
// dev_ext_cmd_answer leaves state 1 with the reason shown, a mark sets state 3; the
// condition panel and a quick filter run on the server's dialect.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "goods/picker_fixture.h"
#include "platform/base/textfuncs.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

class TradePushOnServer : public PickerOnServer {
 protected:
  void SetUp() override {
    PickerOnServer::SetUp();
    if (HasFatalFailure()) return;
    Reset();
  }
  void TearDown() override {
    Reset();
    PickerOnServer::TearDown();
  }
  // The demo states again, whatever a case changed.
  void Reset() {
    ExecuteWithValues(s_, "DELETE FROM dev_ext_cmd_answer WHERE Module='interface' AND Method='push_trade'");
    ExecuteWithValues(s_,
                      "UPDATE g_trade_tradelist SET OuterTradeStatus=CASE TradeID WHEN 7202 THEN 1 WHEN 7207 THEN 1 "
                      "WHEN 7203 THEN 2 WHEN 7204 THEN 3 ELSE 0 END, CheckMsg=CASE TradeID WHEN 7202 THEN "
                      "'仓库编码不存在' WHEN 7207 THEN '收件地址不完整' ELSE '' END WHERE TradeID BETWEEN 7201 AND 7212");
  }
  static element List(htmlayout::CCoolWindow* w) { return Find(w, L"#trade_list"); }
  static std::wstring Cell(htmlayout::CCoolWindow* w, int id, const wchar_t* field) {
    const element cell = Row(List(w), id).find_first((std::wstring(L"[field=") + field + L"]").c_str());
    return cell ? cell.text() : L"<no cell>";
  }
  std::string State(int id) {
    return Column("SELECT CONCAT(OuterTradeStatus, '/', IFNULL(CheckMsg, '')) FROM g_trade_tradelist WHERE TradeID=" +
                  std::to_string(id))
        .at(0);
  }
  static void Press(htmlayout::CCoolWindow* w, const wchar_t* selector) {
    EXPECT_TRUE(in::Click(Find(w, selector)));
    qvview::Pump();
  }
};

TEST_F(TradePushOnServer, ListsPushesRefusalsAndMarksOfTheInterfaceWarehouse) {
  ExecuteWithValues(s_,
                    "INSERT INTO dev_ext_cmd_answer (Module, Method, FirstArg, Flag, Msg) "
                    "VALUES ('interface', 'push_trade', '7205', 1, '接口拒收:缺少发票')");
  Run("OuterSysTradePushWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    // States 0 and 1 of the completed orders of warehouse 72, newest first.
    EXPECT_EQ(Ids(List(w)), (std::vector<int>{7212, 7208, 7207, 7206, 7205, 7202, 7201}));
    EXPECT_EQ(List(w).get_attribute_int(L"total_count_value", -1), 7);
    EXPECT_EQ(Cell(w, 7202, L"CheckMsg"), L"仓库编码不存在");
    EXPECT_EQ(Cell(w, 7202, L"OuterTradeStatus"), L"推送失败");

    // Accepted: state 2, gone after the refresh.
    Menu(w, Row(List(w), 7201).find_first(L"[field=Adr]"), L"#mnu_trade_push");
    EXPECT_EQ(State(7201), "2/");
    EXPECT_FALSE(Row(List(w), 7201));

    // Refused by the set answer: the text, state 1 and the reason in its column.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"订单推送失败:接口拒收:缺少发票");
    Menu(w, Row(List(w), 7205).find_first(L"[field=Adr]"), L"#mnu_trade_push");
    EXPECT_EQ(State(7205), "1/接口拒收:缺少发票");
    EXPECT_EQ(Cell(w, 7205, L"CheckMsg"), L"接口拒收:缺少发票");
    EXPECT_EQ(Cell(w, 7205, L"OuterTradeStatus"), L"推送失败");

    // Marked: state 3 in the database, the row stays until the next bind.
    Menu(w, Row(List(w), 7206).find_first(L"[field=Adr]"), L"#mnu_trade_push");
    EXPECT_EQ(State(7206), "2/");
    Menu(w, Row(List(w), 7208).find_first(L"[field=Adr]"), L"#mun_trade_setsucc_push");
    EXPECT_EQ(State(7208), "3/");
    EXPECT_TRUE(Row(List(w), 7208));
    Press(w, L"#btn_search_cancel");
    EXPECT_EQ(Ids(List(w)), (std::vector<int>{7212, 7207, 7205, 7202}));
  });
}

TEST_F(TradePushOnServer, ConditionPanelQuickFiltersAndSearchesRunOnTheServer) {
  Run("OuterSysTradePushWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    // Orders holding jeans but no hoodie; a gift line counts as a goods line.
    in::SetEditValue(Find(w, L"#edt_have_goodsname"), L"牛仔");
    in::SetEditValue(Find(w, L"#edt_nothave_goodsname"), L"卫衣");
    Press(w, L"#btn_sort");
    EXPECT_EQ(Ids(List(w)), (std::vector<int>{7207}));

    Press(w, L"#btn_sort_reset");
    in::ChooseOption(Find(w, L"#sel_remark"), json::value(3));
    in::ChooseOption(Find(w, L"#sel_invoice"), json::value(1));
    Find(w, L"#begin_date").set_attribute(L"value", GetDateText(-6).c_str());
    Press(w, L"#btn_sort");
    EXPECT_EQ(Ids(List(w)), (std::vector<int>{7205}));

    Press(w, L"#btn_sort_reset");
    in::SetEditValue(Find(w, L"#es_weight_min"), L"1");
    in::SetEditValue(Find(w, L"#es_weight_max"), L"2.5");
    in::ChooseOption(Find(w, L"#sel_filter_cod"), json::value(-1));
    Press(w, L"#btn_sort");
    EXPECT_EQ(Ids(List(w)), (std::vector<int>{7208}));

    // A remark holding a quote and a backslash is found by its text.
    in::Click(Find(w, L"#left_tabs [panel=trade_time]"));
    in::ChooseOption(Find(w, L"#trade_filter_time"), json::value(8));
    qvview::Pump();
    EXPECT_EQ(Ids(List(w)), (std::vector<int>{7208}));
    in::ChooseOption(Find(w, L"#sel_search_type"), json::value(7));
    in::SetEditValue(Find(w, L"#search_keyword"), L"O'Brien 说\\不急");
    Press(w, L"#btn_search");
    EXPECT_EQ(Ids(List(w)), (std::vector<int>{7212}));
    in::ChooseOption(Find(w, L"#sel_search_type"), json::value(2));
    in::SetEditValue(Find(w, L"#search_keyword"), L"buyer_00");
    Press(w, L"#btn_search");
    std::vector<int> found = Ids(List(w));
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<int>{7201, 7202, 7205, 7206, 7207, 7208}));
  });
}

}  // namespace
}  // namespace qvtest
