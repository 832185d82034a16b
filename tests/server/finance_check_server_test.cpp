// The finance check on the private MariaDB with the demo data (orders 16301-16312
// awaiting the finance check, pre-orders 16321-16322), logged in as admin: the list,
// the finance check with a frozen order and a short one, forced, the return to review,
// the reasons of one order, and the batch warehouse change of two pre-orders.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/common/error_list.h"
#include "goods/picker_fixture.h"
#include "orders/common/trade_batch_frame.h"
#include "services/trade_utils/invalid_list.h"
#include "services/trade_utils/trade_types.h"
#include "support/stand_in_windows.h"
#include "tests/server/server_keep.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

class FinanceCheckOnServer : public PickerOnServer {
 protected:
  void SetUp() override {
    PickerOnServer::SetUp();
    // A fatal failure in the base SetUp returns only from that function, so it has to be tested
    // here before s_ is used.
    if (HasFatalFailure()) return;
    keep_ = std::make_unique<KeptRows>(s_);
    // The range spans both the orders 16301-16312 and the pre-orders 16321-16322; a case that
    // changes an order outside it is not covered by keep_.
    keep_->Keep("g_trade_tradelist", "TradeID BETWEEN 16301 AND 16340");
    keep_->Keep("g_trade_log", "TradeID BETWEEN 16301 AND 16340");
    standIns_.Register("InvalidListWindow", 1, [this](const StandInRun&, void* param) {
      const auto* p = static_cast<const InvalidListParams*>(param);
      refused_.push_back({p->title, p->rows});
    });
    standIns_.Register("ErrorListWindow", 1, [this](const StandInRun&, void* param) {
      reports_.push_back(*static_cast<CErrorList*>(param));
    });
    // This dialog's parameter is also its output: the reason written here ends up after the colon
    // in the log line of the returned order.
    standIns_.Register("TradeCancelReasonWindow", 1, [](const StandInRun&, void* param) {
      static_cast<json::value*>(param)->set_item("reason", json::value(L"发票信息有误"));
    });
  }
  void TearDown() override {
    // Released before the base TearDown because keep_ was built on the session s_; if SetUp
    // stopped early it is null and the reset does nothing.
    keep_.reset();
    PickerOnServer::TearDown();
  }
  // Report windows stay open beside it: the window is closed by its handle.
  void Open(std::function<void(htmlayout::CCoolWindow*)> act) {
    Run("TradeFinanceCheckWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
      // The handle is read before act runs, since act may close the window and w could then no
      // longer be asked for it.
      const win::HWND h = w->hwnd();
      act(w);
      if (win::IsWindow(h)) win::PostMessageW(h, win::WM_CLOSE, 0, 0);
    });
  }
  static element List(htmlayout::CCoolWindow* w) { return Find(w, L"#trade_list"); }
  static std::vector<int> OwnIds(const element& list) {
    std::vector<int> out;
    // List order is kept, which lets a case check the sorting on the result; other orders of the
    // shared data are left out.
    for (int id : Ids(list))
      if (id >= 16301 && id <= 16340) out.push_back(id);
    return out;
  }
  static void CheckOnly(htmlayout::CCoolWindow* w, const std::vector<int>& ids) {
    // Checks left from an earlier step are cleared first, otherwise the next command would act on
    // those orders too. Rows without rec_id are not touched.
    for (const element& row : List(w).select_all(L":root > tr[rec_id]")) row.set_state(0, htmlayout::STATE_CHECKED);
    for (int id : ids) {
      const element row = Row(List(w), id);
      EXPECT_TRUE(row) << id;
      if (row) row.set_state(htmlayout::STATE_CHECKED);
    }
  }
  static void ClickMenu(htmlayout::CCoolWindow* w, const wchar_t* selector) {
    const element menu = Find(w, L"#trade_ctx_menu");
    // Hiding first makes the menu open afresh on each call. It is anchored at the last row
    // whatever is checked; the cases choose their orders by the check marks.
    menu.hide_popup();
    menu.show_popup(Find(w, L"#trade_list > tr:last-child"));
    EXPECT_TRUE(in::Click(Find(w, selector))) << qv::WideToUtf8(selector);
    qvview::Pump();
  }
  std::string Status(int id) { return Column("SELECT TradeStatus FROM g_trade_tradelist WHERE TradeID=:id", {id}).at(0); }
  // Ordered by RecID, so back() is the newest line; lines of another Type are left out.
  std::vector<std::string> Log(int id) {
    return Column("SELECT LogDetail FROM g_trade_log WHERE TradeID=:id AND Type=0 ORDER BY RecID", {id});
  }

  std::unique_ptr<KeptRows> keep_;
  StandInWindows standIns_;
  std::vector<std::pair<std::wstring, TradeErrorRows>> refused_;
  std::vector<CErrorList> reports_;
};

TEST_F(FinanceCheckOnServer, TheListShowsTheOrdersAwaitingTheFinanceCheckWithTheirMarks) {
  Open([&](htmlayout::CCoolWindow* w) {
    // The total covers every order in status 4, not just the fixture's own; the default -1 makes a
    // missing attribute fail.
    EXPECT_EQ(List(w).get_attribute_int(L"total_count_value", -1),
              std::stoi(Column("SELECT COUNT(*) FROM g_trade_tradelist WHERE TradeStatus=4").at(0)));
    // The larger page brings all twelve orders onto one page, as Row and CheckOnly find only rows
    // that are in the list.
    in::ChooseOption(Find(w, L"#sel_page_size"), json::value(100));
    qvview::Pump();
    const std::vector<int> own = OwnIds(List(w));
    // A failing ASSERT leaves only the lambda, so Open still posts the close.
    ASSERT_EQ(own.size(), 12u);
    EXPECT_EQ(own.front(), 16312);  // newest id first
    EXPECT_EQ(Row(List(w), 16305).get_attribute_int(L"data-bFreezed", 0), 1);
    EXPECT_EQ(Row(List(w), 16302).get_attribute_int(L"data-bCodTrade", 0), 1);
    EXPECT_EQ(GetElemText(Row(List(w), 16304), "[field=FlagName]"), L"新品");
    EXPECT_EQ(GetElemText(Row(List(w), 16304), "[field=GoodsChanged]").substr(0, 2), L"10");
  });
}

TEST_F(FinanceCheckOnServer, AFinanceCheckPassesTheFreeOrdersAndForceLetsAShortOneThrough) {
  Open([&](htmlayout::CCoolWindow* w) {
    in::ChooseOption(Find(w, L"#sel_page_size"), json::value(100));
    qvview::Pump();
    // The frozen 16305 is checked together with two free orders to show that one refusal does not
    // stop the rest: 16301 and 16302 go from 4 to 5, 16305 stays at 4.
    CheckOnly(w, {16305, 16302, 16301});
    in::Click(Find(w, L"#btn_fincheck"));
    qvview::Pump();
    EXPECT_EQ(Status(16301), "5");
    EXPECT_EQ(Status(16302), "5");
    EXPECT_EQ(Status(16305), "4");
    EXPECT_EQ(Log(16301).back(), "财务审核订单");
    EXPECT_EQ(Log(16302), (std::vector<std::string>{"财务审核订单"}));
    ASSERT_EQ(refused_.size(), 1u);
    EXPECT_EQ(refused_[0].first, L"财务审核未通过订单");
    EXPECT_EQ(refused_[0].second, (TradeErrorRows{{L"QVF202616305", L"订单已冻结"}}));
    EXPECT_FALSE(Row(List(w), 16301));  // read again: the checked orders left the list

    // Short of stock: refused alone (the list is kept), passed when forced; another
    // user's lock refuses even a forced check.
    CheckOnly(w, {16308});
    in::Click(Find(w, L"#btn_fincheck"));
    qvview::Pump();
    EXPECT_EQ(Status(16308), "4");
    ASSERT_EQ(refused_.size(), 2u);
    EXPECT_EQ(refused_[1].second.at(0).at(1), L"库存不足");
    // 16308 can be checked again because its refusal left it in the list. Of the two, force passes
    // 16308 to 5 while 16306 stays at 4.
    CheckOnly(w, {16308, 16306});
    ClickMenu(w, L"#mnu_trade_fincheck_force");
    EXPECT_EQ(Status(16308), "5");
    EXPECT_EQ(Log(16308).back(), "强制财务审核订单");
    EXPECT_EQ(Status(16306), "4");
    ASSERT_EQ(refused_.size(), 3u);
    EXPECT_EQ(refused_[2].second.at(0).at(1), L"订单已被zhangmin签出");
  });
}

TEST_F(FinanceCheckOnServer, ReturnToReviewAndTheReasonsOfOneOrder) {
  Open([&](htmlayout::CCoolWindow* w) {
    in::ChooseOption(Find(w, L"#sel_page_size"), json::value(100));
    qvview::Pump();
    CheckOnly(w, {16304});
    ClickMenu(w, L"#mnu_fincheck_reason");
    ASSERT_EQ(reports_.size(), 1u);
    EXPECT_EQ(reports_[0].Rows, (std::vector<std::wstring>{L"订单金额有变更", L"优惠金额30.00超过20.00"}));
    CheckOnly(w, {16311});
    ClickMenu(w, L"#mnu_fincheck_reason");
    EXPECT_EQ(reports_.size(), 1u);  // no reason: no list

    CheckOnly(w, {16303});
    // The expectation must stand before the menu click, because the question opens during that
    // click.
    boxes_.ExpectMessageBox(win::IDYES).Text(L"订单将驳回审核，到审核界面重新审核此订单！");
    ClickMenu(w, L"#mnu_return_check");
    EXPECT_EQ(Status(16303), "2");
    EXPECT_EQ(Log(16303), (std::vector<std::string>{"驳回审核:发票信息有误"}));
  });
}

TEST_F(FinanceCheckOnServer, AWarehouseChangeOfTwoPreOrdersIsStored) {
  const TradeBatchModifyResult r = TradeBatchModify(kBatchFieldWarehouse, L"16321,16322", 2);
  EXPECT_TRUE(r.refused.empty());
  EXPECT_EQ(r.passCount, 2);
  EXPECT_EQ(Column("SELECT WarehouseID FROM g_trade_tradelist WHERE TradeID IN (16321, 16322) ORDER BY TradeID"),
            (std::vector<std::string>{"2", "2"}));
  // The name is read from the database, so the expected log text follows the warehouse data
  // instead of repeating it.
  EXPECT_EQ(Log(16321), (std::vector<std::string>{"批量修改仓库为[" + Column("SELECT WarehouseName FROM "
                                                                               "g_cfg_warehouselist WHERE "
                                                                               "WarehouseID=2").at(0) + "]"}));
  // A frozen order awaiting the finance check is refused and keeps its warehouse.
  const TradeBatchModifyResult frozen = TradeBatchModify(kBatchFieldWarehouse, L"16305,16307", 2);
  EXPECT_EQ(frozen.passCount, 1);
  ASSERT_EQ(frozen.refused.size(), 1u);
  EXPECT_EQ(frozen.refused[0], (TradeErrorRow{L"QVF202616305", L"订单已冻结"}));
  // Sorted by TradeID, the first value belongs to the refused 16305, still 1, and the second to
  // 16307, changed to 2.
  EXPECT_EQ(Column("SELECT WarehouseID FROM g_trade_tradelist WHERE TradeID IN (16305, 16307) ORDER BY TradeID"),
            (std::vector<std::string>{"1", "2"}));
}

}  // namespace
}  // namespace qvtest
