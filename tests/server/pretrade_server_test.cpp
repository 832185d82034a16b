// The pre-order list on the private MariaDB with the demo data (pre-orders
// 16401-16412), logged in as admin: the list with its pictures, the transfer of three
// pre-orders with one short of stock, the stock detail, and the stock refresh.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/common/error_list.h"
#include "goods/picker_fixture.h"
#include "services/trade_utils/invalid_list.h"
#include "services/trade_utils/trade_types.h"
#include "support/stand_in_windows.h"
#include "tests/server/server_keep.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

class PreTradeOnServer : public PickerOnServer {
 protected:
  void SetUp() override {
    PickerOnServer::SetUp();
    // A fatal failure in the base set-up only leaves that function, so without this check the
    // lines below would go on with a session that may not be there.
    if (HasFatalFailure()) return;
    // The rows are noted before a test changes anything; noted later, the changed state would be
    // taken for the demo state.
    keep_ = std::make_unique<KeptRows>(s_);
    // The stock refresh may move any covered pre-order of the demo data.
    keep_->Keep("g_trade_tradelist", "TradeStatus IN (1, 2)");
    // The refresh can also log for orders outside the demo range, so its log text is covered as
    // well as the ids.
    keep_->Keep("g_trade_log", "TradeID BETWEEN 16401 AND 16440 OR LogDetail='库存充足,预订单转审核'");
    standIns_.Register("ErrorListWindow", 1, [this](const StandInRun&, void* param) {
      // Copied by value, since the parameter belongs to the code that opens the window and may be
      // gone when the test reads it.
      reports_.push_back(*static_cast<CErrorList*>(param));
    });
  }
  void TearDown() override {
    // Let go before the base tear-down, because it was built on s_ and needs that session while it
    // still exists.
    keep_.reset();
    PickerOnServer::TearDown();
  }
  void Open(std::function<void(htmlayout::CCoolWindow*)> act) {
    Run("PreTradeWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
      // The handle is taken before the test's steps run, as the window may be closed by then and w
      // must not be asked any more.
      const win::HWND h = w->hwnd();
      // A page of 100 rows keeps the demo's orders on the first page, where the tests look for
      // them by id.
      in::ChooseOption(Find(w, L"#sel_page_size"), json::value(100));
      qvview::Pump();
      act(w);
      if (win::IsWindow(h)) win::PostMessageW(h, win::WM_CLOSE, 0, 0);
    });
  }
  static element List(htmlayout::CCoolWindow* w) { return Find(w, L"#trade_list"); }
  // Keeps the order of the list but drops ids outside the demo range, as the shared database may
  // hold other pre-orders.
  static std::vector<int> OwnIds(const element& list) {
    std::vector<int> out;
    for (int id : Ids(list))
      if (id >= 16401 && id <= 16440) out.push_back(id);
    return out;
  }
  static void CheckOnly(htmlayout::CCoolWindow* w, const std::vector<int>& ids) {
    // Clears the marks left by the page or an earlier step first, or a submit would also take rows
    // the test did not name.
    for (const element& row : List(w).select_all(L":root > tr[rec_id]")) row.set_state(0, htmlayout::STATE_CHECKED);
    for (int id : ids) {
      const element row = Row(List(w), id);
      EXPECT_TRUE(row) << id;
      if (row) row.set_state(htmlayout::STATE_CHECKED);
    }
  }
  static void ClickMenu(htmlayout::CCoolWindow* w, const wchar_t* selector) {
    const element menu = Find(w, L"#trade_ctx_menu");
    // The menu may still be open from an earlier click, so it is hidden and then shown anew on the
    // last row before an item is clicked.
    menu.hide_popup();
    menu.show_popup(Find(w, L"#trade_list > tr:last-child"));
    EXPECT_TRUE(in::Click(Find(w, selector))) << qv::WideToUtf8(selector);
    qvview::Pump();
  }
  // An order that does not exist gives no row, and at(0) then throws instead of returning an empty
  // status.
  std::string Status(int id) { return Column("SELECT TradeStatus FROM g_trade_tradelist WHERE TradeID=:id", {id}).at(0); }

  std::unique_ptr<KeptRows> keep_;
  StandInWindows standIns_;
  std::vector<CErrorList> reports_;
};

TEST_F(PreTradeOnServer, TheListShowsThePreOrdersAndTheGoodsTabTheirPictures) {
  Open([&](htmlayout::CCoolWindow* w) {
    // Compared with a count from the table, since the number of pre-orders in the shared database
    // is not fixed.
    EXPECT_EQ(List(w).get_attribute_int(L"total_count_value", -1),
              std::stoi(Column("SELECT COUNT(*) FROM g_trade_tradelist WHERE TradeStatus=1").at(0)));
    const std::vector<int> own = OwnIds(List(w));
    ASSERT_EQ(own.size(), 12u);
    EXPECT_EQ(own.front(), 16412);  // newest id first
    EXPECT_EQ(GetElemText(Row(List(w), 16401), "[field=ActivateTime]"), L"2026-11-11");
    EXPECT_EQ(GetElemText(Row(List(w), 16409), "[field=FlagName]"), L"新品");
    EXPECT_FALSE(Find(w, L"body").get_attribute(L"nopic"));
    EXPECT_TRUE(in::Click(Row(List(w), 16409).child(1)));
    qvview::Pump();
    EXPECT_EQ(Find(w, L"#note_count").text(), L"2");
    const element goods = Find(w, L"#goods_list");
    EXPECT_EQ(goods.get_attribute_int(L"rec_id", 0), 16409);
    const auto lines = goods.select_all(L"tr:not(.header)");
    ASSERT_EQ(lines.size(), 2u);
    for (const element& line : lines) {
      const element cell = line.find_first(L"[field='Picture']");
      ASSERT_TRUE(cell);
      // The cell must hold one picture element and no text, so a picture's path shown as plain
      // text would fail.
      EXPECT_EQ(cell.select_all(L"picture").size(), 1u);
      EXPECT_EQ(cell.text(), L"");
    }
  });
}

TEST_F(PreTradeOnServer, ATransferOfThreeWithOneShortMovesTwoAndKeepsTheShortRow) {
  Open([&](htmlayout::CCoolWindow* w) {
    CheckOnly(w, {16401, 16402, 16408});
    // The box is announced before the click that raises it. The figures must add up: 3 checked are
    // 2 moved and 1 failed.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"共审核3个\n成功转入审核2个\n失败1个");
    in::Click(Find(w, L"#btn_submit"));
    qvview::Pump();
    EXPECT_EQ(Status(16401), "2");
    EXPECT_EQ(Status(16408), "2");
    EXPECT_EQ(Status(16402), "1");
    EXPECT_EQ(Column("SELECT LogDetail FROM g_trade_log WHERE TradeID=16401 AND Type=0 ORDER BY RecID DESC").at(0),
              "预订单转审核");
    // A fatal check, because the lines below read the first report and would go out of bounds
    // without one.
    ASSERT_EQ(reports_.size(), 1u);
    EXPECT_EQ(reports_[0].Title, L"预订单转审核错误列表");
    EXPECT_EQ(reports_[0].Rows, (std::vector<std::wstring>{L"QVP202616402***库存不足"}));
    EXPECT_FALSE(Row(List(w), 16401));
    EXPECT_FALSE(Row(List(w), 16408));
    EXPECT_TRUE(Row(List(w), 16402));

    // Forced, the short one goes too.
    CheckOnly(w, {16402});
    // Two boxes are expected in this order: the question before the forced transfer, then its
    // result.
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确定将选中的1个订单强制转入审核?");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"共审核1个\n成功转入审核1个\n失败0个");
    ClickMenu(w, L"#mun_trade_forcechk");
    EXPECT_EQ(Status(16402), "2");
    // Still the one report of the first transfer: a run without failures opens no error list.
    EXPECT_EQ(reports_.size(), 1u);
  });
}

TEST_F(PreTradeOnServer, TheStockDetailCountsEarlierPreOrdersOfTheSameSkuAndWarehouse) {
  // 16401 (SKU 5, warehouse 1, paid a day ago): earlier are 16409 (10 days) and the cash
  // on delivery 16404 by its trade time (5 days); 16405 is after-sales, 16410 is in
  // warehouse 2. Only pre-orders of the demo data in warehouse 1 count besides.
  const std::string others = Column(
      "SELECT IFNULL(SUM(g.SellCount),0) FROM g_trade_goodslist g JOIN g_trade_tradelist t USING(TradeID) "
      "WHERE t.TradeStatus=1 AND t.TradeFrom IN (1,2) AND g.SpecID=5 AND t.WarehouseID=1 AND t.TradeID<>16401 "
      "AND (CASE WHEN t.ChargeType=4 AND t.TradeFrom=1 THEN t.TradeTime ELSE t.PayTime END) < "
      "(SELECT PayTime FROM g_trade_tradelist WHERE TradeID=16401)").at(0);
  Open([&](htmlayout::CCoolWindow* w) {
    CheckOnly(w, {16401});
    ClickMenu(w, L"#mnu_goodsstatus");
    ASSERT_EQ(reports_.size(), 1u);
    EXPECT_EQ(reports_[0].Title, L"订单货品库存详细");
    ASSERT_EQ(reports_[0].Rows.size(), 1u);
    const std::vector<std::wstring> cells = SplitErrorListLine(reports_[0].Rows[0]);
    ASSERT_EQ(cells.size(), 11u);
    EXPECT_EQ(cells[0], L"QV0002");
    EXPECT_EQ(cells[4], L"1.00");
    // The cell shows two decimals, so the database's sum is brought to the same form before the
    // texts are compared.
    EXPECT_EQ(qv::WideToUtf8(cells[8]), decimal(others).ToString(2));
    // A floor that does not depend on the query above: 1 + 2 = 3 pieces from the two known earlier
    // orders.
    EXPECT_GE(decimal(cells[8]), decimal(3));  // 16409's one and 16404's two at least
  });
}

TEST_F(PreTradeOnServer, TheStockRefreshMovesTheCoveredPreOrders) {
  Open([&](htmlayout::CCoolWindow* w) {
    // No text is given for either box, as the figures in them depend on whatever other pre-orders
    // the database holds.
    boxes_.ExpectMessageBox(win::IDYES);
    boxes_.ExpectMessageBox(win::IDOK);
    in::Click(Find(w, L"#btn_chk_goods_refresh"));
    qvview::Pump();
    // The status shows that the order moved, and the list checks below show that the window was
    // reloaded too.
    for (int id : {16401, 16403, 16408, 16409}) EXPECT_EQ(Status(id), "2") << id;
    // Short, frozen, after-sales and another source stay.
    for (int id : {16402, 16410, 16406, 16405, 16412}) EXPECT_EQ(Status(id), "1") << id;
    EXPECT_FALSE(Row(List(w), 16401));
    EXPECT_TRUE(Row(List(w), 16402));
  });
}

}  // namespace
}  // namespace qvtest
