// The interface logistics sync list and the goods add-info list on the private
// MariaDB with the demo data: a sync action changes only the rows the server still
// holds waiting or failed, and the add-info searches bind what was typed.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "goods/picker_fixture.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

class SyncListOnServer : public PickerOnServer {
 protected:
  void TearDown() override {
    ExecuteWithValues(s_, "UPDATE g_if_orderlist SET bSync = OrderID - 8401 WHERE OrderID BETWEEN 8401 AND 8404");
    PickerOnServer::TearDown();
  }
  std::map<int, int> States() {
    std::map<int, int> out;
    for (const std::string& row :
         Column("SELECT CONCAT(OrderID, ':', bSync) FROM g_if_orderlist WHERE OrderID BETWEEN 8401 AND 8404"))
      out[std::stoi(row)] = std::stoi(row.substr(row.find(':') + 1));
    return out;
  }
  std::size_t Updates() const {
    std::size_t n = 0;
    for (const auto& c : peer_->Connections())
      for (const DtiRequest& r : c.decoded) n += r.sql.rfind("UPDATE g_if_orderlist", 0) == 0;
    return n;
  }
  // Opens the list on all interface orders and ticks the given ones; `meanwhile`
  // runs after the page was read; then the menu item of the first ticked row.
  void Act(const std::vector<int>& ticked, const wchar_t* item, const std::function<void()>& meanwhile = {}) {
    InModalLoop([=, this](htmlayout::CCoolWindow* w) {
      in::Click(Find(w, L"#tree_synstatus option[value=\"-1\"]"));
      qvview::Pump();
      const element list = Find(w, L"#trade_list");
      Tick(list, ticked);
      if (meanwhile) meanwhile();
      Menu(w, Row(list, ticked.front()), item);
      CloseThroughFrame(w);
    });
    RunWindowModalByName("InterfaceLogisticsPushWindow", nullptr, nullptr, nullptr);
  }
};

TEST_F(SyncListOnServer, OpensOnTheWaitingOrdersWithTheirHeadAndGoods) {
  InModalLoop([this](htmlayout::CCoolWindow* w) {
    EXPECT_EQ(Ids(Find(w, L"#trade_list")), std::vector<int>{8401});
    in::Click(Row(Find(w, L"#trade_list"), 8401));
    qvview::Pump();
    EXPECT_EQ(GetCtrlText(w, "#tradeno2"), L"WX-IF-8401");
    EXPECT_EQ(GetCtrlText(w, "#postid"), L"SF8400000001");
    EXPECT_NE(Find(w, L"#trade_goods_list").text().find(L"纯棉T恤 小码"), std::wstring::npos);
    in::Click(Find(w, L"#tree_synstatus option[value=\"2\"]"));
    qvview::Pump();
    EXPECT_EQ(Ids(Find(w, L"#trade_list")), std::vector<int>{8403});
    // The searches compare for equality, whatever the list shows.
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_search_type"), json::value(3)));
    Type(w, L"#edt_keyword", L"YD8400000004");
    in::Click(Find(w, L"#btn_search"));
    qvview::Pump();
    EXPECT_EQ(Ids(Find(w, L"#trade_list")), std::vector<int>{8404});
    CloseThroughFrame(w);
  });
  RunWindowModalByName("InterfaceLogisticsPushWindow", nullptr, nullptr, nullptr);
}

TEST_F(SyncListOnServer, MarkingChangesOnlyTheRowsStillWaitingOrFailedOnTheServer) {
  // 8401 waits on the page but another session marks it synced meanwhile.
  boxes_.ExpectMessageBox(win::IDYES).Text(L"确定把选中的 4 条订单设置为已经同步?");
  boxes_.ExpectMessageBox(win::IDOK).Caption(L"雀洛管理系统").Text(
      L"操作完成:\n失败: 3 个\n请检查取消同步失败的订单是否待同步或同步失败状态.");
  Act({8401, 8402, 8403, 8404}, L"#mnu_syn_succ", [this] {
    soci::session other;
    soci::dti::OpenSession(other, peer_->Parameters("account=demo pass='demo-clerk'", "liqiang"));
    other << "UPDATE g_if_orderlist SET bSync=1 WHERE OrderID=8401";
  });
  EXPECT_EQ(States(), (std::map<int, int>{{8401, 1}, {8402, 1}, {8403, 1}, {8404, 3}}));
}

TEST_F(SyncListOnServer, CancellingRowsThatNoneQualifiesRunsNothing) {
  boxes_.ExpectMessageBox(win::IDYES).Text(L"确定取消同步选中的 2 条订单?");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"操作完成:\n失败: 2 个\n请检查取消同步失败的订单是否待同步或同步失败状态.");
  const std::size_t before = Updates();
  Act({8402, 8404}, L"#mnu_syn_cancel");
  EXPECT_EQ(Updates(), before);
  EXPECT_EQ(States(), (std::map<int, int>{{8401, 0}, {8402, 1}, {8403, 2}, {8404, 3}}));

  boxes_.ExpectMessageBox(win::IDYES).Text(L"确定取消同步选中的 2 条订单?");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"操作完成");
  Act({8401, 8403}, L"#mnu_syn_cancel");
  EXPECT_EQ(States(), (std::map<int, int>{{8401, 3}, {8402, 1}, {8403, 3}, {8404, 3}}));
}

TEST_F(SyncListOnServer, SyncingAgainQueuesEveryChosenRowWhateverItsState) {
  boxes_.ExpectMessageBox(win::IDYES).Text(L"确定再次同步选中的 3 条订单?");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"操作完成");
  Act({8402, 8403, 8404}, L"#mnu_syn_again");
  EXPECT_EQ(States(), (std::map<int, int>{{8401, 0}, {8402, 0}, {8403, 0}, {8404, 0}}));
}

// ---- goods add-info ----

class AddInfoOnServer : public PickerOnServer {
 protected:
  void SetUp() override {
    PickerOnServer::SetUp();
    ExecuteWithValues(s_,
                      "INSERT INTO g_trade_goodsaddinfo (TradeID, SpecID, OperatorID, AddInfo, CreateTime) VALUES "
                      "(8404, 21, 1, ?, '2026-12-13 09:00:00'), (8404, 21, 1, ?, '2026-12-13 09:01:00')",
                      {"包装'加固", "包装X加固"});
  }
  void TearDown() override {
    ExecuteWithValues(s_, "DELETE FROM g_trade_goodsaddinfo WHERE TradeID = 8404");
    PickerOnServer::TearDown();
  }
  // The add-info texts the list shows, top down.
  static std::vector<std::wstring> Texts(htmlayout::CCoolWindow* w) {
    std::vector<std::wstring> out;
    for (const element& cell : Find(w, L"#addinfo_list").select_all(L":root > tr[rec_id] > td[field=AddInfo]"))
      out.push_back(cell.text());
    return out;
  }
  std::vector<std::string> Statements() const {
    std::vector<std::string> out;
    for (const auto& c : peer_->Connections())
      for (const DtiRequest& r : c.decoded) out.push_back(r.sql);
    return out;
  }
};

TEST_F(AddInfoOnServer, SearchesBindTheTextAndTheFilterChecksTheOrderFirst) {
  const std::size_t before = Statements().size();
  InModalLoop([this](htmlayout::CCoolWindow* w) {
    EXPECT_TRUE(Texts(w).empty()) << "empty until asked";
    in::Click(Find(w, L"#btn_refresh"));
    qvview::Pump();
    const std::vector<std::wstring> all = Texts(w);
    ASSERT_GE(all.size(), 5u);
    EXPECT_EQ(all[0], L"包装X加固") << "newest first";

    boxes_.ExpectMessageBox(win::IDOK).Caption(L"雀洛管理系统").Text(L"请输入搜索内容！");
    Type(w, L"#search_text", L"  ");
    in::Click(Find(w, L"#btn_search"));
    qvview::Pump();

    struct Case {
      int type;
      const wchar_t* typed;
      std::vector<std::wstring> found;
    } cases[] = {
        {1, L"包装'加固", {L"包装'加固"}},
        {1, L"包装", {}},
        {2, L"6900001000004", {L"赠品:袜子一双"}},
        {2, L"6900001000021' OR '1'='1", {}},
    };
    for (const Case& c : cases) {
      EXPECT_TRUE(in::ChooseOption(Find(w, L"#search_style"), json::value(c.type)));
      Type(w, L"#search_text", c.typed);
      in::Click(Find(w, L"#btn_search"));
      qvview::Pump();
      EXPECT_EQ(Texts(w), c.found) << qv::WideToUtf8(c.typed);
      EXPECT_EQ(GetCtrlText(w, "#search_text", L"none"), L"none") << "the box is emptied";
    }

    // An unknown order number is told before the merchant code is looked up.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"订单编号不存在");
    Type(w, L"#edit_tradeno", L"QT-NONE");
    Type(w, L"#edit_specbarcode", L"6900001000021");
    in::Click(Find(w, L"#btn_filter"));
    qvview::Pump();
    boxes_.ExpectMessageBox(win::IDOK).Text(L"商家编码不存在");
    Type(w, L"#edit_tradeno", L"QT2026128404");
    Type(w, L"#edit_specbarcode", L"NO-SUCH-CODE");
    in::Click(Find(w, L"#btn_filter"));
    qvview::Pump();
    Type(w, L"#edit_specbarcode", L"6900001000021");
    in::Click(Find(w, L"#btn_filter"));
    qvview::Pump();
    EXPECT_EQ(Texts(w), (std::vector<std::wstring>{L"包装X加固", L"包装'加固"}));
    in::Click(Find(w, L"#btn_reset"));
    qvview::Pump();
    EXPECT_EQ(GetCtrlText(w, "#edit_tradeno", L"none"), L"none");
    EXPECT_EQ(Texts(w).size(), 2u) << "reset keeps the rows";
    CloseThroughFrame(w);
  });
  RunWindowModalByName("StaTradeAddInfoWindow", nullptr, nullptr, nullptr);
  const std::vector<std::string> sent = Statements();
  int specLookups = 0;
  for (std::size_t i = before; i < sent.size(); ++i) {
    EXPECT_EQ(sent[i].find("包装'"), std::string::npos) << sent[i];
    EXPECT_EQ(sent[i].find("OR '1'"), std::string::npos) << sent[i];
    specLookups += sent[i].find("from g_goods_goodsspec where specbarcode") != std::string::npos;
  }
  EXPECT_EQ(specLookups, 2) << "not for the unknown order";
}

}  // namespace
}  // namespace qvtest
