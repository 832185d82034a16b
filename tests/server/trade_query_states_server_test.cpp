// The order query's state actions on the private MariaDB with the demo orders
// 15301-15317, logged in as admin: what the server's procedures and the in-place
// changes store.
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
    // A fatal failure in the base set-up doesn't end this function by itself, and the keeper needs
    // the session that the base prepares.
    if (HasFatalFailure()) return;
    keep_ = std::make_unique<KeptRows>(s_);
    keep_->Keep("g_trade_tradelist", "TradeID BETWEEN 15301 AND 15340");
    keep_->Keep("g_trade_log", "TradeID BETWEEN 15301 AND 15340");
    keep_->Keep("g_trade_goodslist", "TradeID BETWEEN 15301 AND 15340");
    // Kept by the code's own id, not by order: releasing a code sets its TradeID to 0, after which
    // a condition on the order would no longer find it.
    keep_->Keep("g_goods_sncode", "SNID BETWEEN 15301 AND 15340");
    keep_->Keep("g_trade_moreorder", "TradeID BETWEEN 15301 AND 15340");
  }
  void TearDown() override {
    // Dropped first, since the keeper was built on the base fixture's session.
    keep_.reset();
    PickerOnServer::TearDown();
  }
  // The refused-orders list stays open beside the window: it is closed by its handle.
  void Open(std::function<void(htmlayout::CCoolWindow*)> act) {
    Run("TradeQueryWindow", &orders_, [&](htmlayout::CCoolWindow* w) {
      // Taken before act runs, because w may no longer be valid afterwards; a window already gone
      // is skipped by IsWindow.
      const win::HWND h = w->hwnd();
      act(w);
      if (win::IsWindow(h)) win::PostMessageW(h, win::WM_CLOSE, 0, 0);
    });
  }
  static element List(htmlayout::CCoolWindow* w) { return Find(w, L"#trade_list"); }
  // Ticks `ids` among the listed orders.
  static void CheckRows(htmlayout::CCoolWindow* w, const std::vector<int>& ids) {
    // Clears every tick first, so that ids is the whole selection and nothing is left over from an
    // earlier action in the same window.
    for (const element& row : List(w).select_all(L":root > tr[rec_id]")) row.set_state(0, htmlayout::STATE_CHECKED);
    for (int id : ids) {
      const element row = Row(List(w), id);
      // Fails the test but returns only from CheckRows; the caller then goes on with the ids
      // ticked so far.
      ASSERT_TRUE(row) << id;
      row.set_state(htmlayout::STATE_CHECKED);
    }
  }
  static void Menu(htmlayout::CCoolWindow* w, const wchar_t* selector) {
    const element item = Find(w, selector);
    ASSERT_TRUE(item);
    // A hidden menu is shown at the last list row, so that the click meets a visible item.
    if (!item.parent().is_visible()) item.parent().show_popup(Find(w, L"#trade_list > tr:last-child"));
    EXPECT_TRUE(in::Click(item));
    qvview::Pump();
  }
  // The window shows only these orders, as it does for the goods windows.
  std::unique_ptr<KeptRows> keep_;
  // Every id a test ticks through Open has to be in here. The window gets a pointer to this
  // member, so it also has to stay in place during the run.
  std::vector<int> orders_ = {15301, 15302, 15303, 15305, 15308, 15312};
  // ids is pasted into the statement as it stands, so it must be a plain comma-separated list such
  // as "15301, 15302". The result is sorted by TradeID, not by the order written, and an id
  // without a row shortens it.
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
    // The list row must be refreshed in place, while the window is still open. The empty default
    // makes a missing attribute fail.
    EXPECT_EQ(Row(List(w), 15301).get_attribute(L"data-TradeStatus", L""), L"5");
  });
  // 15303 is the frozen order: it keeps status 2 while the other two move to 5.
  EXPECT_EQ(Statuses("15301, 15302, 15303"), (std::vector<std::string>{"5", "5", "2"}));
  // The refused-orders list opens once for the whole batch.
  ASSERT_EQ(invalid.Runs().size(), 1u);
  EXPECT_EQ(Column("SELECT COUNT(*) FROM g_trade_log WHERE TradeID IN (15301, 15302) AND LogDetail='审核订单'").at(0),
            "2");
}

TEST_F(TradeQueryStatesOnServer, CancelThenRestoreBringsTheOrderBackToReview) {
  StandInWindows reason;
  // Supplies the reason that the log line must repeat further down.
  reason.Register("TradeCancelReasonWindow", 1, [](const StandInRun&, void* param) {
    static_cast<json::value*>(param)->set_item("reason", json::value(L"客户不要了"));
  });
  Open([&](htmlayout::CCoolWindow* w) {
    CheckRows(w, {15312});
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确认取消选中的1个订单吗？");
    Menu(w, L"#mnu_trade_cancel");
    // Read between the two actions; after the restore nothing in the order row would show that it
    // had been cancelled.
    EXPECT_EQ(Statuses("15312"), std::vector<std::string>{"0"});
    // Ticked again, so the restore doesn't depend on what cancelling left of the selection.
    CheckRows(w, {15312});
    Menu(w, L"#mnu_trade_recover");
  });
  EXPECT_EQ(Statuses("15312"), std::vector<std::string>{"2"});
  // These must be the order's only two log lines, the cancel first by RecID.
  EXPECT_EQ(Column("SELECT LogDetail FROM g_trade_log WHERE TradeID=15312 ORDER BY RecID"),
            (std::vector<std::string>{"取消订单,原因:客户不要了", "恢复订单"}));
}

TEST_F(TradeQueryStatesOnServer, RestoreRefusesAnOrderThatIsNotCancelled) {
  StandInWindows invalid;
  invalid.Register("InvalidListWindow", 1, [](const StandInRun&, void* param) {
    const auto* p = static_cast<InvalidListParams*>(param);
    // Guards rows[0]. Inside a lambda the assertion leaves only the lambda, so the rest of the
    // test still runs.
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
  // Gathers title and rows of each refused list in the order they open: the freeze first, then the
  // unfreeze.
  std::vector<std::pair<std::wstring, TradeErrorRows>> refused;
  windows.Register("TradeInputWindow", 1, [](const StandInRun&, void* param) {
    static_cast<json::value*>(param)->set_item("FreezeReason", json::value(L"等客户确认"));
  });
  windows.Register("InvalidListWindow", 1, [&](const StandInRun&, void* param) {
    const auto* p = static_cast<InvalidListParams*>(param);
    refused.push_back({p->title, p->rows});
  });
  // Done before the window opens, so the list is read with the goods line already changed.
  ExecuteWithValues(s_, "UPDATE g_trade_goodslist SET GoodsID=0 WHERE TradeID=15312");
  Open([&](htmlayout::CCoolWindow* w) {
    CheckRows(w, {15301, 15308, 15312});
    Menu(w, L"#mnu_freeze");
    // Two rows change and 15308 keeps 0, so one refused order doesn't hold back the others of the
    // batch.
    EXPECT_EQ(Row(List(w), 15301).get_attribute(L"data-bFreezed", L""), L"1");
    EXPECT_EQ(Row(List(w), 15312).get_attribute(L"data-bFreezed", L""), L"1");
    EXPECT_EQ(Row(List(w), 15308).get_attribute(L"data-bFreezed", L""), L"0");
    // 15302 was never frozen, which makes it the order that the unfreeze has to refuse.
    CheckRows(w, {15302});
    Menu(w, L"#mnu_unfreeze");
  });
  EXPECT_EQ(Column("SELECT bFreezed FROM g_trade_tradelist WHERE TradeID IN (15301, 15308, 15312) ORDER BY TradeID"),
            (std::vector<std::string>{"1", "0", "1"}));
  // Both entries are indexed below, so a missing list must end the test here.
  ASSERT_EQ(refused.size(), 2u);
  EXPECT_EQ(refused[0].first, L"冻结未成功订单");
  EXPECT_EQ(refused[0].second, (TradeErrorRows{{L"QVA202615308", L"订单为委外订单"}}));
  EXPECT_EQ(refused[1].first, L"解冻未成功订单");
  ASSERT_EQ(refused[1].second.size(), 1u);
  // For the second refusal only the order number is compared; the wording of the reason is left
  // open.
  EXPECT_EQ(refused[1].second[0].front(), L"QVA202615302");
}

// The toolbar is the tab's (the modal run for given orders shows none): the order is
// found by its number.
TEST_F(TradeQueryStatesOnServer, ArchiveMovesTheOrderWithItsGoodsLogsAndExtension) {
  // No other test of this fixture names these five tables, so they are kept here. It has to happen
  // before the two writes below, or the test's own rows would be kept as if they had been there
  // before.
  keep_->Keep("g_trade_his_tradelist", "TradeID BETWEEN 15301 AND 15340");
  keep_->Keep("g_trade_his_goodslist", "TradeID BETWEEN 15301 AND 15340");
  keep_->Keep("g_trade_his_log", "TradeID BETWEEN 15301 AND 15340");
  keep_->Keep("g_trade_extend", "TradeID BETWEEN 15301 AND 15340");
  keep_->Keep("g_trade_his_extend", "TradeID BETWEEN 15301 AND 15340");
  ExecuteWithValues(s_, "INSERT INTO g_trade_log(TradeID, OperatorID, LogDetail) VALUES(15312, 1, '归档前')");
  // REPLACE works whether or not the order already has an extension row.
  ExecuteWithValues(s_, "REPLACE INTO g_trade_extend(TradeID, PayAccount) VALUES(15312, 'pay-15312')");
  Run("TradeQueryWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    const win::HWND h = w->hwnd();
    // Type 1 searches by order number.
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#select_type"), json::value(1)));
    in::TypeText(Find(w, L"#search_content"), L"QVA202615312");
    EXPECT_TRUE(in::Click(Find(w, L"#btn_search")));
    qvview::Pump();
    CheckRows(w, {15312});
    boxes_.ExpectMessageBox(win::IDYES).Caption(L"").Text(L"要归档的订单数为:1个订单,确认继续?");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"归档订单1个");
    EXPECT_TRUE(in::Click(Find(w, L"#btn_archive")));
    qvview::Pump();
    // The archived order must leave the open list as well, not only the table.
    EXPECT_FALSE(Row(List(w), 15312));
    // This test calls Run directly and not Open, so it has to close the window itself.
    if (win::IsWindow(h)) win::PostMessageW(h, win::WM_CLOSE, 0, 0);
  });
  // A move shows as 0 rows in the live table and 1 in the history table; checking just one side
  // would let a copy or a plain delete pass.
  EXPECT_EQ(Column("SELECT COUNT(*) FROM g_trade_tradelist WHERE TradeID=15312").at(0), "0");
  EXPECT_EQ(Column("SELECT COUNT(*) FROM g_trade_his_tradelist WHERE TradeID=15312").at(0), "1");
  EXPECT_EQ(Column("SELECT COUNT(*) FROM g_trade_his_goodslist WHERE TradeID=15312").at(0), "1");
  EXPECT_EQ(Column("SELECT COUNT(*) FROM g_trade_goodslist WHERE TradeID=15312").at(0), "0");
  // The inserted line must be the only one in the history, so a further line written by the
  // archiving would fail here.
  EXPECT_EQ(Column("SELECT LogDetail FROM g_trade_his_log WHERE TradeID=15312"), std::vector<std::string>{"归档前"});
  EXPECT_EQ(Column("SELECT PayAccount FROM g_trade_his_extend WHERE TradeID=15312"),
            std::vector<std::string>{"pay-15312"});
  EXPECT_EQ(Column("SELECT COUNT(*) FROM g_trade_extend WHERE TradeID=15312").at(0), "0");
}

TEST_F(TradeQueryStatesOnServer, CancelShipmentBringsAShippedOrderBackAndRefusesAnotherWithItsText) {
  // Replaces the default ids before Open, because 15307 and 15317 aren't among them.
  orders_ = {15301, 15307, 15317};
  Open([&](htmlayout::CCoolWindow* w) {
    CheckRows(w, {15307});
    Menu(w, L"#mnu_trade_reject");
    // The row still shows the order stocked out; the server knows better.
    ExecuteWithValues(s_, "UPDATE g_trade_tradelist SET bStockout=0 WHERE TradeID=15317");
    // Ticks 15317 alone; 15307 has already been sent back and must not go through the action
    // twice.
    CheckRows(w, {15317});
    boxes_.ExpectMessageBox(win::IDOK).Text(L"订单不是已发货状态");
    Menu(w, L"#mnu_trade_reject");
  });
  // 15301 was never ticked and stays at 2:0, and 15307 goes back to 5:0. For 15317 the 0 comes
  // from the update above, while its status 11 shows that the refused action changed nothing.
  EXPECT_EQ(Column("SELECT CONCAT(TradeStatus, ':', bStockout) FROM g_trade_tradelist WHERE TradeID IN "
                   "(15301, 15307, 15317) ORDER BY TradeID"),
            (std::vector<std::string>{"2:0", "5:0", "11:0"}));
  EXPECT_EQ(Column("SELECT LogDetail FROM g_trade_log WHERE TradeID=15307 AND LogDetail='取消发货'").size(), 1u);
}

TEST_F(TradeQueryStatesOnServer, StockoutUndoReleasesTheOrdersSnCodes) {
  // 15314 is never ticked. It is there to show that undoing one order leaves its neighbour alone.
  orders_ = {15306, 15314};
  Open([&](htmlayout::CCoolWindow* w) {
    CheckRows(w, {15306});
    Menu(w, L"#mnu_stockout_cancel");
  });
  EXPECT_EQ(Column("SELECT bStockout FROM g_trade_tradelist WHERE TradeID=15306").at(0), "0");
  // Codes 15301 and 15302 are freed, with status and order both 0, while 15303 still belongs to
  // 15314 with status 2.
  EXPECT_EQ(Column("SELECT CONCAT(SNStatus, ':', TradeID) FROM g_goods_sncode WHERE SNID BETWEEN 15301 AND 15303 "
                   "ORDER BY SNID"),
            (std::vector<std::string>{"0:0", "0:0", "2:15314"}));
}

// From shipped: the shipped and the completed order go back, an order awaiting review
// is listed; from stocked out: the order loses its stock-out and its SN code.
TEST_F(TradeQueryStatesOnServer, SendBackToPrintingMovesTheOrdersTheServerAccepts) {
  // Set before the window opens, so that whatever reads the setting during the run finds 1. The
  // table isn't among the kept ones, so the row is deleted by hand after the run.
  ExecuteWithValues(s_, "REPLACE INTO g_cfg_sys(CfgKey, CfgValue) VALUES('trade_send_to_print', '1')");
  StandInWindows invalid;
  invalid.Register("InvalidListWindow", 1, [](const StandInRun&, void* param) {
    const auto* p = static_cast<InvalidListParams*>(param);
    EXPECT_EQ(p->title, L"批量取消未成功订单");
    // Exactly one row: the shipped order 15313 and the completed 15317 of the same batch must not
    // be listed.
    EXPECT_EQ(p->rows, (TradeErrorRows{{L"QVA202615301", L"订单不是已发货状态"}}));
  });
  orders_ = {15301, 15313, 15314, 15317};
  Open([&](htmlayout::CCoolWindow* w) {
    CheckRows(w, {15301, 15313, 15317});
    Menu(w, L"#mnu_trade_more_reject");
    CheckRows(w, {15314});
    // Queued only for the second batch, where nothing is refused; the first one ends in the
    // refused list.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"批量取消成功！");
    Menu(w, L"#mnu_stockout_more_cancel");
  });
  ExecuteWithValues(s_, "DELETE FROM g_cfg_sys WHERE CfgKey='trade_send_to_print'");
  EXPECT_EQ(invalid.Runs().size(), 1u);
  // 15301 keeps status 2, and the other three all end at 5:0 although they went back through two
  // different actions.
  EXPECT_EQ(Column("SELECT CONCAT(TradeStatus, ':', bStockout) FROM g_trade_tradelist WHERE TradeID IN "
                   "(15301, 15313, 15314, 15317) ORDER BY TradeID"),
            (std::vector<std::string>{"2:0", "5:0", "5:0", "5:0"}));
  // The SN code of 15314 is free again: no order and status 0.
  EXPECT_EQ(Column("SELECT CONCAT(SNStatus, ':', TradeID) FROM g_goods_sncode WHERE SNID=15303").at(0), "0:0");
  // Counts the two orders sent back from shipped; 15314 went through the other action and isn't
  // part of this check.
  EXPECT_EQ(Column("SELECT COUNT(*) FROM g_trade_log WHERE TradeID IN (15313, 15317) AND LogDetail='批量取消发货'")
                .at(0),
            "2");
}

TEST_F(TradeQueryStatesOnServer, ClearRefundClearsTheMarksWithOneLogLineEach) {
  orders_ = {15315, 15316};
  Open([&](htmlayout::CCoolWindow* w) {
    CheckRows(w, {15315, 15316});
    // Only the answer is laid down here, not the text of the question.
    boxes_.ExpectMessageBox(win::IDYES);
    Menu(w, L"#mnu_clear_refund");
  });
  EXPECT_EQ(Column("SELECT RefundStatus FROM g_trade_tradelist WHERE TradeID IN (15315, 15316) ORDER BY TradeID"),
            (std::vector<std::string>{"0", "0"}));
  // The 1 after the colon is the operator logged in. A second line for either order would lengthen
  // the list and fail the comparison.
  EXPECT_EQ(Column("SELECT CONCAT(TradeID, ':', OperatorID) FROM g_trade_log WHERE LogDetail='订单清除退款' AND "
                   "TradeID IN (15315, 15316) ORDER BY TradeID"),
            (std::vector<std::string>{"15315:1", "15316:1"}));
}

// The frozen order is refused by the server and keeps its row.
TEST_F(TradeQueryStatesOnServer, FlagIsStoredForTheOrdersTheServerPasses) {
  orders_ = {15301, 15303};
  Open([&](htmlayout::CCoolWindow* w) {
    CheckRows(w, {15301, 15303});
    // The question counts the ticked orders, so it says 2 although the server later passes only
    // one of them.
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确定要对选中的 2 个订单修改标记?");
    Menu(w, L"#mnu_sel_flag > li[value=\"4\"]");
    EXPECT_EQ(Row(List(w), 15301).get_attribute(L"data-TradeFlagID", L""), L"4");
    // The refused order's row must not show the new flag while the window is still open.
    EXPECT_EQ(Row(List(w), 15303).get_attribute(L"data-TradeFlagID", L""), L"0");
  });
  EXPECT_EQ(Column("SELECT TradeFlagID FROM g_trade_tradelist WHERE TradeID IN (15301, 15303) ORDER BY TradeID"),
            (std::vector<std::string>{"4", "0"}));
}

// Notes by two users: admin changes only its own; a parcel's first number is logged.
TEST_F(TradeQueryStatesOnServer, NotesAndExtraParcelsAreStoredWithTheirLogLines) {
  StandInWindows windows;
  windows.Register("TradeInputWindow", 1, [](const StandInRun&, void* param) {
    static_cast<json::value*>(param)->set_item("Note", json::value(L"管理员改过的便签"));
  });
  windows.Register("FeedBackWindow", 1, [](const StandInRun&, void* param) {
    static_cast<json::value*>(param)->set_item("feedback", json::value(L"ZTO-EXTRA-1"));
  });
  orders_ = {15301, 15306};
  Open([&](htmlayout::CCoolWindow* w) {
    CheckRows(w, {15301});
    // Ticking alone isn't enough: the click makes this the current order, whose rows the tabs
    // below then show.
    EXPECT_TRUE(in::Click(Row(List(w), 15301)));
    qvview::Pump();
    EXPECT_TRUE(in::Click(Find(w, L"#bottom_tabinfo [panel=tab_note]")));
    qvview::Pump();
    // Ticks the notes of one operator and unticks the rest: in every row exactly one of the two
    // arguments, the bits to set and the bits to clear, holds the checked state. A row without the
    // attribute reads as 0 and matches neither user.
    const auto pickNote = [&](int operatorId) {
      for (const element& r : Find(w, L"#trade_notelist").select_all(L":root > tr[rec_id]"))
        r.set_state(r.get_attribute_int(L"data-OperatorID", 0) == operatorId ? htmlayout::STATE_CHECKED : 0,
                    r.get_attribute_int(L"data-OperatorID", 0) == operatorId ? 0 : htmlayout::STATE_CHECKED);
    };
    pickNote(2);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"你不是此条便签的创建者，不能修改此便签!");
    EXPECT_TRUE(in::Click(Find(w, L"#btn_mdy_note")));
    qvview::Pump();
    pickNote(1);
    EXPECT_TRUE(in::Click(Find(w, L"#btn_mdy_note")));
    qvview::Pump();

    CheckRows(w, {15306});
    EXPECT_TRUE(in::Click(Row(List(w), 15306)));
    qvview::Pump();
    EXPECT_TRUE(in::Click(Find(w, L"#bottom_tabinfo [panel=tab_moreorder]")));
    qvview::Pump();
    // Ticks one parcel by its record id and leaves the other rows as they are.
    for (const element& r : Find(w, L"#trade_morecorder").select_all(L":root > tr[rec_id]"))
      if (r.get_attribute_int(L"data-RecID", 0) == 15302) r.set_state(htmlayout::STATE_CHECKED);
    // Works on the order list only, so the parcel ticked just before keeps its tick.
    CheckRows(w, {15306});
    EXPECT_TRUE(in::Click(Find(w, L"#btn_mdy_order")));
    qvview::Pump();
    // Only companies without platform e-waybill codes are offered.
    EXPECT_FALSE(Find(w, L"#sel_new_logistic popup [value=\"15301\"]"));
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_new_logistic"), json::value(2)));
    EXPECT_TRUE(in::Click(Find(w, L"#btn_new_order")));
    qvview::Pump();
    // The order had two parcels, and the new one makes three.
    EXPECT_EQ(Find(w, L"#trade_morecorder").select_all(L":root > tr[rec_id]").size(), 3u);
  });
  // The note of user 2 still has its old text; had the refusal not held, both lines would read the
  // same.
  EXPECT_EQ(Column("SELECT CONCAT(OperatorID, ':', LogDetail) FROM g_trade_log WHERE TradeID=15301 AND Type=1 "
                   "ORDER BY OperatorID"),
            (std::vector<std::string>{"1:管理员改过的便签", "2:张敏便签：客户要求周末送达"}));
  EXPECT_EQ(Column("SELECT PostID FROM g_trade_moreorder WHERE RecID=15302").at(0), "ZTO-EXTRA-1");
  // Sorted by RecID, so the last 2 is the added parcel with the company chosen above.
  EXPECT_EQ(Column("SELECT LogisticID FROM g_trade_moreorder WHERE TradeID=15306 ORDER BY RecID"),
            (std::vector<std::string>{"1", "2", "2"}));
  // AND binds tighter than OR, so the order id has to stand in both halves. The pattern catches
  // the line that starts with 多, and the added-parcel line, which starts differently, needs its
  // own condition.
  EXPECT_EQ(Column("SELECT LogDetail FROM g_trade_log WHERE TradeID=15306 AND LogDetail LIKE '多%' OR "
                   "TradeID=15306 AND LogDetail='添加多物流记录' ORDER BY RecID"),
            (std::vector<std::string>{"多物流包裹记录单号:ZTO-EXTRA-1", "添加多物流记录"}));
}

}  // namespace
}  // namespace qvtest
