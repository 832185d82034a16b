// The order query's state actions on the private MariaDB with the demo orders
// 15301-15312, logged in as admin: what the server's procedures change.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "goods/picker_fixture.h"
#include "services/trade_utils/invalid_list.h"
#include "support/stand_in_windows.h"
#include "tests/server/server_keep.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

class TradeQueryStatesOnServer : public PickerOnServer {
 protected:
  void SetUp() override {
    PickerOnServer::SetUp();
    if (HasFatalFailure()) return;
    keep_ = std::make_unique<KeptRows>(s_);
    keep_->Keep("g_trade_tradelist", "TradeID BETWEEN 15301 AND 15340");
    keep_->Keep("g_trade_log", "TradeID BETWEEN 15301 AND 15340");
    keep_->Keep("g_trade_goodslist", "TradeID BETWEEN 15301 AND 15340");
  }
  void TearDown() override {
    keep_.reset();
    PickerOnServer::TearDown();
  }
  // The refused-orders list stays open beside the window: it is closed by its handle.
  void Open(std::function<void(htmlayout::CCoolWindow*)> act) {
    Run("TradeQueryWindow", &orders_, [&](htmlayout::CCoolWindow* w) {
      const win::HWND h = w->hwnd();
      act(w);
      if (win::IsWindow(h)) win::PostMessageW(h, win::WM_CLOSE, 0, 0);
    });
  }
  static element List(htmlayout::CCoolWindow* w) { return Find(w, L"#trade_list"); }
  // Ticks `ids` among the listed orders.
  static void CheckRows(htmlayout::CCoolWindow* w, const std::vector<int>& ids) {
    for (const element& row : List(w).select_all(L":root > tr[rec_id]")) row.set_state(0, htmlayout::STATE_CHECKED);
    for (int id : ids) {
      const element row = Row(List(w), id);
      ASSERT_TRUE(row) << id;
      row.set_state(htmlayout::STATE_CHECKED);
    }
  }
  static void Menu(htmlayout::CCoolWindow* w, const wchar_t* selector) {
    const element item = Find(w, selector);
    ASSERT_TRUE(item);
    if (!item.parent().is_visible()) item.parent().show_popup(Find(w, L"#trade_list > tr:last-child"));
    EXPECT_TRUE(in::Click(item));
    qvview::Pump();
  }
  // The window shows only these orders, as it does for the goods windows.
  std::unique_ptr<KeptRows> keep_;
  std::vector<int> orders_ = {15301, 15302, 15303, 15305, 15308, 15312};
  std::vector<std::string> Statuses(const char* ids) {
    return Column(std::string("SELECT TradeStatus FROM g_trade_tradelist WHERE TradeID IN (") + ids +
                  ") ORDER BY TradeID");
  }
};

TEST_F(TradeQueryStatesOnServer, ReviewOfThreeWithOneFrozenLeavesTwoAwaitingShipment) {
  StandInWindows invalid;
  invalid.Register("InvalidListWindow", 1);
  Open([&](htmlayout::CCoolWindow* w) {
    CheckRows(w, {15301, 15302, 15303});
    Menu(w, L"#mnu_trade_check");
    EXPECT_EQ(Row(List(w), 15301).get_attribute(L"data-TradeStatus", L""), L"5");
  });
  EXPECT_EQ(Statuses("15301, 15302, 15303"), (std::vector<std::string>{"5", "5", "2"}));
  ASSERT_EQ(invalid.Runs().size(), 1u);
  EXPECT_EQ(Column("SELECT COUNT(*) FROM g_trade_log WHERE TradeID IN (15301, 15302) AND LogDetail='审核订单'").at(0),
            "2");
}

TEST_F(TradeQueryStatesOnServer, CancelThenRestoreBringsTheOrderBackToReview) {
  StandInWindows reason;
  reason.Register("TradeCancelReasonWindow", 1, [](const StandInRun&, void* param) {
    static_cast<json::value*>(param)->set_item("reason", json::value(L"客户不要了"));
  });
  Open([&](htmlayout::CCoolWindow* w) {
    CheckRows(w, {15312});
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确认取消选中的1个订单吗？");
    Menu(w, L"#mnu_trade_cancel");
    EXPECT_EQ(Statuses("15312"), std::vector<std::string>{"0"});
    CheckRows(w, {15312});
    Menu(w, L"#mnu_trade_recover");
  });
  EXPECT_EQ(Statuses("15312"), std::vector<std::string>{"2"});
  EXPECT_EQ(Column("SELECT LogDetail FROM g_trade_log WHERE TradeID=15312 ORDER BY RecID"),
            (std::vector<std::string>{"取消订单,原因:客户不要了", "恢复订单"}));
}

TEST_F(TradeQueryStatesOnServer, RestoreRefusesAnOrderThatIsNotCancelled) {
  StandInWindows invalid;
  invalid.Register("InvalidListWindow", 1, [](const StandInRun&, void* param) {
    const auto* p = static_cast<InvalidListParams*>(param);
    ASSERT_EQ(p->rows.size(), 1u);
    EXPECT_EQ(p->rows[0], (TradeErrorRow{L"QVA202615305", L"订单状态不是已取消"}));
  });
  Open([&](htmlayout::CCoolWindow* w) {
    CheckRows(w, {15305});
    Menu(w, L"#mnu_trade_recover");
  });
  EXPECT_EQ(invalid.Runs().size(), 1u);
  EXPECT_EQ(Statuses("15305"), std::vector<std::string>{"4"});
}

// An order whose goods line lost its goods is frozen anyway; the outsourced order is
// refused and keeps its row as it was; unfreezing an order that is not frozen is
// refused by the service.
TEST_F(TradeQueryStatesOnServer, FreezeRefusesTheOutsourcedOrderAndUnfreezeAFreeOne) {
  StandInWindows windows;
  std::vector<std::pair<std::wstring, TradeErrorRows>> refused;
  windows.Register("TradeInputWindow", 1, [](const StandInRun&, void* param) {
    static_cast<json::value*>(param)->set_item("FreezeReason", json::value(L"等客户确认"));
  });
  windows.Register("InvalidListWindow", 1, [&](const StandInRun&, void* param) {
    const auto* p = static_cast<InvalidListParams*>(param);
    refused.push_back({p->title, p->rows});
  });
  ExecuteWithValues(s_, "UPDATE g_trade_goodslist SET GoodsID=0 WHERE TradeID=15312");
  Open([&](htmlayout::CCoolWindow* w) {
    CheckRows(w, {15301, 15308, 15312});
    Menu(w, L"#mnu_freeze");
    EXPECT_EQ(Row(List(w), 15301).get_attribute(L"data-bFreezed", L""), L"1");
    EXPECT_EQ(Row(List(w), 15312).get_attribute(L"data-bFreezed", L""), L"1");
    EXPECT_EQ(Row(List(w), 15308).get_attribute(L"data-bFreezed", L""), L"0");
    CheckRows(w, {15302});
    Menu(w, L"#mnu_unfreeze");
  });
  EXPECT_EQ(Column("SELECT bFreezed FROM g_trade_tradelist WHERE TradeID IN (15301, 15308, 15312) ORDER BY TradeID"),
            (std::vector<std::string>{"1", "0", "1"}));
  ASSERT_EQ(refused.size(), 2u);
  EXPECT_EQ(refused[0].first, L"冻结未成功订单");
  EXPECT_EQ(refused[0].second, (TradeErrorRows{{L"QVA202615308", L"订单为委外订单"}}));
  EXPECT_EQ(refused[1].first, L"解冻未成功订单");
  ASSERT_EQ(refused[1].second.size(), 1u);
  EXPECT_EQ(refused[1].second[0].front(), L"QVA202615302");
}

// The toolbar is the tab's (the modal run for given orders shows none): the order is
// found by its number.
TEST_F(TradeQueryStatesOnServer, ArchiveMovesTheOrderWithItsGoodsAndLogs) {
  keep_->Keep("g_trade_his_tradelist", "TradeID BETWEEN 15301 AND 15340");
  keep_->Keep("g_trade_his_goodslist", "TradeID BETWEEN 15301 AND 15340");
  keep_->Keep("g_trade_his_log", "TradeID BETWEEN 15301 AND 15340");
  ExecuteWithValues(s_, "INSERT INTO g_trade_log(TradeID, OperatorID, LogDetail) VALUES(15312, 1, '归档前')");
  Run("TradeQueryWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    const win::HWND h = w->hwnd();
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#select_type"), json::value(1)));
    in::TypeText(Find(w, L"#search_content"), L"QVA202615312");
    EXPECT_TRUE(in::Click(Find(w, L"#btn_search")));
    qvview::Pump();
    CheckRows(w, {15312});
    boxes_.ExpectMessageBox(win::IDYES).Caption(L"").Text(L"要归档的订单数为:1个订单,确认继续?");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"归档订单1个");
    EXPECT_TRUE(in::Click(Find(w, L"#btn_archive")));
    qvview::Pump();
    EXPECT_FALSE(Row(List(w), 15312));
    if (win::IsWindow(h)) win::PostMessageW(h, win::WM_CLOSE, 0, 0);
  });
  EXPECT_EQ(Column("SELECT COUNT(*) FROM g_trade_tradelist WHERE TradeID=15312").at(0), "0");
  EXPECT_EQ(Column("SELECT COUNT(*) FROM g_trade_his_tradelist WHERE TradeID=15312").at(0), "1");
  EXPECT_EQ(Column("SELECT COUNT(*) FROM g_trade_his_goodslist WHERE TradeID=15312").at(0), "1");
  EXPECT_EQ(Column("SELECT COUNT(*) FROM g_trade_goodslist WHERE TradeID=15312").at(0), "0");
  EXPECT_EQ(Column("SELECT LogDetail FROM g_trade_his_log WHERE TradeID=15312"), std::vector<std::string>{"归档前"});
}

}  // namespace
}  // namespace qvtest
