// The futures order desk on the private MariaDB with the demo data, logged in as
// admin: the demo futures orders head the list, searches bind what was typed (a quote,
// a literal "_", phone prefixes, platform numbers with and without a known buyer),
// and a flag on two orders and a revert of one to review reach the database. Rows
// changed here are put back (the area shares one database).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/common/error_list.h"
#include "tests/server/trade_qh_desk_fixture.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

class TradeQhOrderOnServer : public TradeQhDeskOnServer {
 protected:
  void SetUp() override {
    PickerOnServer::SetUp();
    if (HasFatalFailure()) return;
    KeepOrders({"g_trade_tradelist", "g_trade_log"}, 76000, 76039);
    standIns_.Register("ErrorListWindow", 1, [this](const StandInRun&, void* param) {
      reports_.push_back(*static_cast<CErrorList*>(param));
    });
  }
  static std::vector<int> OwnIds(const element& list) {
    std::vector<int> out;
    for (int id : Ids(list))
      if (id >= 76000 && id <= 76039) out.push_back(id);
    std::sort(out.begin(), out.end());
    return out;
  }
  static void Search(htmlayout::CCoolWindow* w, int type, const std::wstring& text) {
    in::ChooseOption(Find(w, L"#select_type"), json::value(type));
    Find(w, L"#search_content").set_value(json::value(text));
    in::Click(Find(w, L"#btn_search"));
    qvview::Pump();
  }

  std::vector<CErrorList> reports_;
};

std::vector<int> Range(int from, int to) {
  std::vector<int> v;
  for (int i = from; i <= to; ++i) v.push_back(i);
  return v;
}

TEST_F(TradeQhOrderOnServer, TheDemoFuturesOrdersHeadTheListNewestReviewFirst) {
  Open([&](htmlayout::CCoolWindow* w) {
    const std::vector<int> ids = Ids(List(w));
    ASSERT_GE(ids.size(), 40u);
    EXPECT_EQ(ids.front(), 76039);
    EXPECT_EQ(OwnIds(List(w)), Range(76000, 76039));
    // Only futures orders: the outsourced and review demo orders stay out.
    for (int gone : {79001, 79016}) EXPECT_FALSE(Row(List(w), gone)) << gone;
    const element row = Row(List(w), 76024);
    EXPECT_EQ(GetElemText(row, "[field=OuterTradeStatus]"), L"待发货");
    EXPECT_EQ(GetElemText(Row(List(w), 76000), "[field=OuterTradeStatus]"), L"待验货");
    EXPECT_EQ(GetElemText(Row(List(w), 76000), "[field=TradeFlagID]"), L"新品");
    EXPECT_EQ(GetElemText(Row(List(w), 76000), "[field=WarehouseName]"), L"期货仓");
    // A row click fills the remarks and reads the goods of the order.
    EXPECT_TRUE(in::Click(Row(List(w), 76006).child(1)));
    qvview::Pump();
    EXPECT_EQ(Find(w, L"#note_count").text(), L"2");
    EXPECT_EQ(Find(w, L"#customer_remark").text(), L"请尽快发货");
    EXPECT_EQ(Find(w, L"#remark").text(), L"已催工厂");
    EXPECT_EQ(GetCtrlText(w, "#edt_tradeno"), L"QH76006");
    EXPECT_EQ(Find(w, L"#tradegoods_list").select_all(L"tr:not(.header)").size(), 1u);
  });
}

TEST_F(TradeQhOrderOnServer, SearchesFindWhatWasTypedAndNothingElse) {
  struct Case {
    int type;
    const wchar_t* text;
    std::vector<int> found;
  };
  const std::vector<Case> cases = {
      {1, L"QH76005", {76005}},
      {2, L"O'Brien", Range(76000, 76009)},     // the quote is text, not the end of a literal
      {2, L"a_b", Range(76010, 76019)},         // "_" is a character here, "ab_shop" stays out
      {4, L"PT760001", {76000}},                // a known buyer: his orders holding the number
      {4, L"PT760010", {76001, 76002}},         // no downloaded order: a prefix
      {5, L"YT7600000007", {76007}},
      {7, L"解放路 107号", {76007}},             // a blank matches anything
      {8, L"1380", Range(76000, 76019)},
      {9, L"红色", {76007}},
      {11, L"易碎", {76009}},
      {14, L"纯棉", Range(76000, 76039)},
  };
  Open([&](htmlayout::CCoolWindow* w) {
    for (const Case& c : cases) {
      SCOPED_TRACE(qv::WideToUtf8(c.text));
      Search(w, c.type, c.text);
      EXPECT_EQ(OwnIds(List(w)), c.found);
    }
    boxes_.ExpectMessageBox(win::IDOK).Text(L"按电话查询需至少输入前四位数");
    Search(w, 8, L"138");
    EXPECT_EQ(OwnIds(List(w)), Range(76000, 76039));  // the list is left as it was
    in::Click(Find(w, L"#btn_search_cancel"));
    qvview::Pump();
    EXPECT_EQ(OwnIds(List(w)).size(), 40u);
  });
}

TEST_F(TradeQhOrderOnServer, AFlagOnTwoOrdersAndARevertOfOneReachTheDatabase) {
  StandInWindows reason;
  reason.Register("TradeCancelReasonWindow", 1, [](const StandInRun&, void* param) {
    static_cast<json::value*>(param)->set_item("reason", json::value(L"客户改地址"));
  });
  Open([&](htmlayout::CCoolWindow* w) {
    // QH76001 is checked out by zhangmin: the server refuses it, the others change.
    CheckOnly(w, {76010, 76001, 76011});
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确定要对选中的 3 个订单修改标记?");
    ClickMenu(w, L"#mnu_sel_flag > li[value=\"5\"]");
    EXPECT_EQ(GetElemText(Row(List(w), 76010), "[field=TradeFlagID]"), L"清仓");
    EXPECT_EQ(GetElemText(Row(List(w), 76011), "[field=TradeFlagID]"), L"清仓");
    EXPECT_EQ(GetElemText(Row(List(w), 76001), "[field=TradeFlagID]"), L"");
    ASSERT_EQ(reports_.size(), 1u);
    EXPECT_EQ(reports_[0].Title, L"修改标记订单错误列表");
    ASSERT_EQ(reports_[0].Rows.size(), 1u);
    EXPECT_EQ(reports_[0].Rows[0].rfind(L"QH76001***", 0), 0u);

    CheckOnly(w, {76012});
    boxes_.ExpectMessageBox(win::IDYES).Text(L"订单将驳回审核，到审核界面重新审核此订单！");
    ClickMenu(w, L"#mnu_goto_check");
    EXPECT_FALSE(Row(List(w), 76012));
  });
  EXPECT_EQ(One("SELECT GROUP_CONCAT(TradeFlagID ORDER BY TradeID) FROM g_trade_tradelist WHERE TradeID IN "
                "(76010, 76001, 76011)"),
            "0,5,5");
  EXPECT_EQ(One("SELECT TradeStatus FROM g_trade_tradelist WHERE TradeID=76012"), "2");
  EXPECT_EQ(One("SELECT LogDetail FROM g_trade_log WHERE TradeID=76012 ORDER BY RecID DESC LIMIT 1"),
            "驳回审核:客户改地址");
}

TEST_F(TradeQhOrderOnServer, ALogisticsChangeAsksAboutCashOnDeliveryAndKeepsTheRefusedOrdersCompany) {
  Open([&](htmlayout::CCoolWindow* w) {
    // QH76004 is cash on delivery; QH76001 is checked out by zhangmin.
    CheckOnly(w, {76004, 76001, 76002});
    Find(w, L"#mnu_modify_logistic_batch").set_html(L"<li value=\"75001\">拼多多电子面单</li>");
    boxes_.ExpectMessageBox(win::IDYES).Text(L"要修改物流的订单中包含货到付款订单,确定继续修改物流吗?");
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确定要对选中的 3 个订单修改物流公司?");
    ClickMenu(w, L"#mnu_modify_logistic_batch > li");
    for (int id : {76004, 76002}) {
      EXPECT_EQ(Row(List(w), id).get_attribute(L"data-LogisticID", L""), std::wstring(L"75001")) << id;
      EXPECT_EQ(GetElemText(Row(List(w), id), "[field=LogisticID]"), L"拼多多电子面单") << id;
    }
    EXPECT_EQ(Row(List(w), 76001).get_attribute(L"data-LogisticID", L""), std::wstring(L"3"));
    ASSERT_EQ(reports_.size(), 1u);
    EXPECT_EQ(reports_[0].Title, L"修改物流订单错误列表");
    ASSERT_EQ(reports_[0].Rows.size(), 1u);
    EXPECT_EQ(reports_[0].Rows[0].rfind(L"QH76001***", 0), 0u);
  });
  EXPECT_EQ(One("SELECT GROUP_CONCAT(LogisticID ORDER BY TradeID) FROM g_trade_tradelist WHERE TradeID IN "
                "(76001, 76002, 76004)"),
            "3,75001,75001");
}

}  // namespace
}  // namespace qvtest
